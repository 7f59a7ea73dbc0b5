#include "support/picture_box_call.h"

namespace halvorin::testing {

std::shared_ptr<picturebox::PictureBox> drawnOnPictureBox(const MethodCall& call, Path path) {
  auto box = std::make_shared<picturebox::PictureBox>();
  if (call.method == Method::PDF417) picturebox::prepareForPixelDrawing(*box);
  makeCall(path, call, box);
  return box;
}

}  // namespace halvorin::testing
