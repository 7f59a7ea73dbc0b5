// What libhalvorin.so offers a host: the four entry points, the version resource and the public
// C++ interface, and none of the symbology modules' or the surface facade's internals.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "halvorin/component/exports.h"

namespace {

TEST(ExportedSymbols, AreTheEntryPointsAndThePublicInterfaceOnly) {
  const std::string command = "nm -DC --defined-only '" HALVORIN_LIBRARY "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string symbols;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) symbols += buffer;
  ASSERT_EQ(::pclose(pipe), 0) << "nm failed";

  for (const char* entry :
       {" DllRegisterServer@@", " DllUnregisterServer@@", " DllGetClassObject@@",
        " DllCanUnloadNow@@", " halvorinVersionResource@@",
        "halvorin::component::quenBarcode::Code128",
        "halvorin::picturebox::PictureBox::PictureBox"}) {
    EXPECT_THAT(symbols, ::testing::HasSubstr(entry));
  }
  for (const char* hidden :
       {"halvorin::code128::", "halvorin::code39::", "halvorin::ean::", "halvorin::pdf417::",
        "halvorin::surface::", "FT_Init_FreeType", "png_create_write_struct"}) {
    EXPECT_THAT(symbols, ::testing::Not(::testing::HasSubstr(hidden)));
  }
}

TEST(ExportedSymbols, TheVersionResourceSaysTheLibraryRegistersItself) {
  void* library = ::dlopen(HALVORIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  const auto* version =
      static_cast<const HalvorinVersionResource*>(::dlsym(library, "halvorinVersionResource"));
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version->fileVersionText, "1.00.0002");
  EXPECT_STREQ(version->productVersionText, "1.00.0002");
  EXPECT_EQ(version->fileVersion[3], 2);
  EXPECT_TRUE(version->selfRegistering);
  EXPECT_STREQ(version->selfRegisterEntry, "OLESelfRegister");
  ::dlclose(library);
}

}  // namespace
