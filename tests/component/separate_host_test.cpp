// Runs the separate host program, which links nothing of the library, against the built shared
// library, and compares what it saw with the same calls made directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "component/host_calls.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/runtime/registry.h"

namespace halvorin::component {
namespace {

namespace fs = std::filesystem;

// Builds the expected lines by making each host call straight on a new quenBarcode. Both sides
// record through recordHostCall, so text and order can be compared line by line.
std::vector<std::string> directCalls() {
  std::vector<std::string> lines;
  for (const auto& c : testing::hostCalls()) {
    const auto recorded = testing::recordHostCall(c, [&](runtime::ObjectRef zObj) {
      quenBarcode barcode;
      std::u16string text = c.text;
      double zBarH = c.barHeight;
      // The EAN methods take a 16-bit height. The host narrows it with the same cast, so both
      // sides pass the same value.
      auto zBarHInteger = static_cast<std::int16_t>(c.barHeight);
      // An absent option becomes false here, while the host leaves the argument out or marks it
      // missing. Equal output therefore also shows that the declared default is applied.
      bool zWithCheckSum = c.checkSum.value_or(false);
      const bool caption = c.caption.value_or(false);
      if (c.method == u"Code128") {
        barcode.Code128(zObj, zBarH, text, caption);
      } else if (c.method == u"Code39") {
        barcode.Code39(zObj, zBarH, text, zWithCheckSum, caption);
      } else if (c.method == u"EAN13") {
        barcode.EAN13(zObj, zBarHInteger, text, caption);
      } else if (c.method == u"EAN8") {
        barcode.EAN8(zObj, zBarHInteger, text, caption);
      } else {
        barcode.pdf417(zObj, text);
      }
    });
    lines.insert(lines.end(), recorded.begin(), recorded.end());
  }
  return lines;
}

TEST(SeparateHost, CreatesTheObjectByNameAndSeesWhatADirectCallerSees) {
  // The process id keeps test runs that overlap from sharing a registry; the directory is emptied
  // first in case an earlier process had the same id.
  const fs::path registry =
      fs::temp_directory_path() / ("halvorin-host-" + std::to_string(::getpid())) / "registry";
  fs::remove_all(registry.parent_path());
  // The registry already holds an entry of someone else's, which must survive.
  runtime::Registry(registry.string()).update([](runtime::RegistryEntries& e) {
    e["Other.Thing/CLSID"] = "{00000000-0000-0000-0000-000000000001}";
  });

  // Setting the variable in front of the command gives it to the host process only, not to this
  // test.
  const std::string command =
      "HALVORIN_REGISTRY='" + registry.string() + "' '" SEPARATE_HOST "' '" HALVORIN_LIBRARY "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> seen;
  char buffer[4096];
  std::string line;
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    // fgets returns at most 4095 characters at a time, so a longer line arrives in pieces and is
    // complete only once its newline is seen.
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      seen.push_back(line);
      line.clear();
    }
  }
  // pclose waits for the host and returns its exit status. The host reports runtime errors as
  // output and still exits with 0, so those show up in the line comparison below, not here.
  EXPECT_EQ(::pclose(pipe), 0);

  // DllCanUnloadNow answers 0 for yes and 1 for no, so 1 is expected while an object or a lock is
  // held.
  std::vector<std::string> expected{"register 0", "can unload with an object 1"};
  for (auto& l : directCalls()) expected.push_back(std::move(l));
  for (const char* l :
       {"can unload after the release 0", "can unload with a lock 1",
        "can unload after the unlock 0", "unregister 0", "after unregistering: error 429"}) {
    expected.emplace_back(l);
  }
  // The first difference, readably, rather than two long lists.
  for (std::size_t i = 0; i < std::max(seen.size(), expected.size()); ++i) {
    const std::string got = i < seen.size() ? seen[i] : "(nothing)";
    const std::string want = i < expected.size() ? expected[i] : "(nothing)";
    ASSERT_EQ(got, want) << "line " << i + 1;
  }
  // Reached only when every line matched, because ASSERT_EQ leaves the test. Unregistering must
  // have removed the library's own entries and nothing else.
  EXPECT_EQ(
      runtime::Registry(registry.string()).read(),
      (runtime::RegistryEntries{{"Other.Thing/CLSID", "{00000000-0000-0000-0000-000000000001}"}}));
  fs::remove_all(registry.parent_path());
}

}  // namespace
}  // namespace halvorin::component
