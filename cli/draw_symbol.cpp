#include "cli/draw_symbol.h"

#include <cstdint>
#include <string>
#include <vector>

#include "api/render.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/creation.h"

namespace halvorin::cli {
namespace {

// The call a host makes that does not link the library: the object created by name from the
// registry, the method called by name, by-reference arguments passed as references.
void callLateBound(api::MethodCall& call) {
  using runtime::Variant;
  const runtime::ObjectRef barcode = runtime::createObject(component::kProgId);
  Variant zObj(call.surface);
  Variant BarText(call.text);
  Variant HasCaption(call.caption);
  std::vector<Variant> args;
  switch (call.symbology) {
    case Symbology::Code128:
    case Symbology::Code39: {
      Variant zBarH(call.barHeight);
      Variant zWithCheckSum(call.checkCharacter);
      args = {Variant::byRef(zObj), Variant::byRef(zBarH), Variant::byRef(BarText)};
      const bool code39 = call.symbology == Symbology::Code39;
      if (code39) args.push_back(Variant::byRef(zWithCheckSum));
      args.push_back(HasCaption);
      (void)runtime::invokeByName(barcode, code39 ? u"Code39" : u"Code128", runtime::Invoke::Call,
                                  args);
      return;
    }
    case Symbology::EAN13:
    case Symbology::EAN8: {
      Variant zBarH(call.eanBarHeight);
      args = {Variant::byRef(zObj), Variant::byRef(zBarH), Variant::byRef(BarText), HasCaption};
      (void)runtime::invokeByName(barcode, call.symbology == Symbology::EAN13 ? u"EAN13" : u"EAN8",
                                  runtime::Invoke::Call, args);
      return;
    }
    case Symbology::PDF417:
      args = {Variant::byRef(zObj), Variant::byRef(BarText)};
      (void)runtime::invokeByName(barcode, u"pdf417", runtime::Invoke::Call, args);
      return;
    default:
      return;  // not methods of the component: the facade draws them from their encoders
  }
}

}  // namespace

Image drawSymbol(const SymbolRequest& request, const TraceListener& trace) {
  api::Hooks hooks;
  if (trace) {
    hooks.wrapSurface = [&trace](runtime::ObjectRef surface) -> runtime::ObjectRef {
      return std::make_shared<runtime::RecordingObject>(std::move(surface), "surface", trace);
    };
    hooks.wrapScreen = [&trace](runtime::ObjectRef screen) -> runtime::ObjectRef {
      return std::make_shared<runtime::RecordingObject>(std::move(screen), "screen", trace);
    };
  }
  if (request.lateBound) hooks.call = callLateBound;
  hooks.recordVectors = request.vectors;
  return api::render(request.symbology, request.text, request.options, hooks);
}

std::string encodedAs(const Image& image, Format format) {
  switch (format) {
    case Format::Png:
      break;
    case Format::Svg:
      return image.svg();
    case Format::Pdf: {
      const std::vector<std::uint8_t> pdf = image.pdf();
      return std::string(pdf.begin(), pdf.end());
    }
    case Format::Eps: {
      const std::vector<std::uint8_t> eps = image.eps();
      return std::string(eps.begin(), eps.end());
    }
  }
  const std::vector<std::uint8_t> png = image.png();
  return std::string(png.begin(), png.end());
}

}  // namespace halvorin::cli
