#include "text/font_catalog.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "halvorin/runtime/text.h"

namespace halvorin::picturebox {
namespace {

// Where the install puts our own fonts, relative to the folder of the library: the library finds
// them wherever the install was put or moved to, and carries no absolute path. The build tree
// mirrors this layout around its copy of the library.
constexpr const char* kFontDirFromLibrary = HALVORIN_FONT_DIR_FROM_LIBRARY;

// The folder of the file this code was loaded from (the shared library, or a program that links
// the code statically), with symbolic links resolved, or nothing when it cannot be told.
std::filesystem::path ownFolder() {
  static const char anchor = 0;  // any address inside this module
  Dl_info info{};
  if (dladdr(&anchor, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  std::error_code error;
  std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
  if (error) return {};
  return file.parent_path();
}

// Our own font folders, most specific first.
std::vector<std::filesystem::path> ownFontDirs() {
  std::vector<std::filesystem::path> dirs;
#ifdef HALVORIN_BUILD_TREE_FONT_DIR
  // Only the static pieces that tests, benchmarks and fuzzers link inside the build tree know the
  // source tree's folder; they live beside no installed layout.
  dirs.emplace_back(HALVORIN_BUILD_TREE_FONT_DIR);
#endif
  if (const std::filesystem::path folder = ownFolder(); !folder.empty()) {
    dirs.push_back((folder / kFontDirFromLibrary).lexically_normal());
  }
  return dirs;
}

std::u16string foldCase(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return folded;
}

class Catalog {
 public:
  Catalog() : config_(FcInitLoadConfigAndFonts()) {
    for (const std::filesystem::path& dir : ownFontDirs()) {
      std::error_code error;
      if (config_ && std::filesystem::is_directory(dir, error)) {
        FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(dir.c_str()));
      }
    }
  }
  ~Catalog() {
    if (config_) FcConfigDestroy(config_);
  }
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  std::shared_ptr<const FontFace> find(std::u16string_view family, bool bold) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(foldCase(family), bold);
    if (const auto it = answers_.find(key); it != answers_.end()) return it->second;
    auto answer = match(runtime::toUtf8(family), bold);
    answers_.emplace(std::move(key), answer);
    return answer;
  }

 private:
  std::shared_ptr<const FontFace> match(const std::string& family, bool bold) const {
    if (!config_ || family.empty()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return nullptr;
    std::shared_ptr<const FontFace> face = faceOf(found, family, bold);
    FcPatternDestroy(found);
    return face;
  }

  // The match as a face, when it is of the family asked for and can be scaled.
  static std::shared_ptr<const FontFace> faceOf(FcPattern* found, const std::string& family,
                                                bool bold) {
    FcBool scalable = FcFalse;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetBool(found, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
        FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch) {
      return nullptr;
    }
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
        return std::make_shared<const FontFace>(
            FontFace{reinterpret_cast<const char*>(file), index,
                     runtime::fromUtf8(reinterpret_cast<const char*>(name)), bold});
      }
    }
    return nullptr;
  }

  std::mutex mutex_;
  FcConfig* config_;
  std::map<std::pair<std::u16string, bool>, std::shared_ptr<const FontFace>> answers_;
};

Catalog& catalog() {
  static Catalog instance;
  return instance;
}

}  // namespace

std::shared_ptr<const FontFace> findFontFamily(std::u16string_view family, bool bold) {
  return catalog().find(family, bold);
}

}  // namespace halvorin::picturebox
