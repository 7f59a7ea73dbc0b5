#include "cli/draw_symbol.h"

#include <optional>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/creation.h"
#include "halvorin/runtime/screen.h"

namespace halvorin::cli {
namespace {

// Installs a screen for the duration of one call and puts the standard one back afterwards,
// also when the call fails.
class ScreenScope {
 public:
  explicit ScreenScope(runtime::ObjectRef screen) { runtime::setScreen(std::move(screen)); }
  ~ScreenScope() { runtime::setScreen(nullptr); }
  ScreenScope(const ScreenScope&) = delete;
  ScreenScope& operator=(const ScreenScope&) = delete;
};

// The call a host makes that does not link the library: the object created by name from the
// registry, the method called by name, by-reference arguments passed as references.
void callLateBound(const SymbolRequest& request, runtime::ObjectRef surface) {
  using runtime::Variant;
  const runtime::ObjectRef barcode = runtime::createObject(component::kProgId);
  Variant zObj(std::move(surface));
  Variant BarText(request.text);
  Variant HasCaption(request.caption);
  std::vector<Variant> args;
  std::u16string_view method;
  switch (request.symbology) {
    case Symbology::Code128:
    case Symbology::Code39: {
      Variant zBarH(request.barHeight);
      Variant zWithCheckSum(request.checkCharacter);
      args = {Variant::byRef(zObj), Variant::byRef(zBarH), Variant::byRef(BarText)};
      if (request.symbology == Symbology::Code39) {
        method = u"Code39";
        args.push_back(Variant::byRef(zWithCheckSum));
      } else {
        method = u"Code128";
      }
      args.push_back(HasCaption);
      (void)runtime::invokeByName(barcode, method, runtime::Invoke::Call, args);
      return;
    }
    case Symbology::EAN13:
    case Symbology::EAN8: {
      Variant zBarH(static_cast<std::int16_t>(request.barHeight));
      args = {Variant::byRef(zObj), Variant::byRef(zBarH), Variant::byRef(BarText), HasCaption};
      method = request.symbology == Symbology::EAN13 ? u"EAN13" : u"EAN8";
      (void)runtime::invokeByName(barcode, method, runtime::Invoke::Call, args);
      return;
    }
    case Symbology::Pdf417:
      args = {Variant::byRef(zObj), Variant::byRef(BarText)};
      (void)runtime::invokeByName(barcode, u"pdf417", runtime::Invoke::Call, args);
      return;
  }
}

}  // namespace

std::shared_ptr<picturebox::Picture> drawSymbol(const SymbolRequest& request,
                                                const TraceListener& trace) {
  const float twipsPerPixel = static_cast<float>(1440.0 / request.dpi);
  runtime::standardScreen().setTwipsPerPixel(twipsPerPixel, twipsPerPixel);

  auto box = std::make_shared<picturebox::PictureBox>();
  // PDF417 draws into whatever the surface is set up for: as its host we set it up as the
  // other methods set up for themselves.
  if (request.symbology == Symbology::Pdf417) picturebox::prepareForPixelDrawing(*box);

  runtime::ObjectRef surface = box;
  std::optional<ScreenScope> tracedScreen;
  if (trace) {
    surface = std::make_shared<runtime::RecordingObject>(surface, "surface", trace);
    tracedScreen.emplace(
        std::make_shared<runtime::RecordingObject>(runtime::screen(), "screen", trace));
  }

  if (request.lateBound) {
    callLateBound(request, surface);
    return box->snapshot();
  }

  component::quenBarcode barcode;
  std::u16string text = request.text;
  switch (request.symbology) {
    case Symbology::Code128: {
      double barHeight = request.barHeight;
      barcode.Code128(surface, barHeight, text, request.caption);
      break;
    }
    case Symbology::Code39: {
      double barHeight = request.barHeight;
      bool checkCharacter = request.checkCharacter;
      barcode.Code39(surface, barHeight, text, checkCharacter, request.caption);
      break;
    }
    case Symbology::EAN13:
    case Symbology::EAN8: {
      auto barHeight = static_cast<std::int16_t>(request.barHeight);
      if (request.symbology == Symbology::EAN13) {
        barcode.EAN13(surface, barHeight, text, request.caption);
      } else {
        barcode.EAN8(surface, barHeight, text, request.caption);
      }
      break;
    }
    case Symbology::Pdf417:
      barcode.pdf417(surface, text);
      break;
  }
  return box->snapshot();
}

}  // namespace halvorin::cli
