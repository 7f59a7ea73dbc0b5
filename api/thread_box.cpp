#include "api/thread_box.h"

namespace halvorin::api {
namespace {

struct Spare {
  std::shared_ptr<picturebox::PictureBox> box;  // empty, as a new box with box->options() is
  bool inUse = false;
};

Spare& spare() {
  thread_local Spare kept;
  return kept;
}

bool sameOptions(const picturebox::PictureBoxOptions& a, const picturebox::PictureBoxOptions& b) {
  return a.scale == b.scale && a.keepOverflow == b.keepOverflow &&
         a.recordVectors == b.recordVectors && a.moduleRowHeight == b.moduleRowHeight;
}

}  // namespace

ThreadBox::ThreadBox(const picturebox::PictureBoxOptions& options) {
  Spare& kept = spare();
  if (kept.inUse) {
    box_ = std::make_shared<picturebox::PictureBox>(options);
    return;
  }
  if (!kept.box) kept.box = std::make_shared<picturebox::PictureBox>(options);
  if (!sameOptions(kept.box->options(), options)) kept.box->reset(options);
  box_ = kept.box;
  kept.inUse = true;
  threads_ = true;
}

ThreadBox::~ThreadBox() {
  if (!threads_) return;
  Spare& kept = spare();
  kept.inUse = false;
  try {
    kept.box->reset(kept.box->options());
  } catch (...) {
    kept.box.reset();  // no memory for an empty box: the next draw makes a new one
  }
}

}  // namespace halvorin::api
