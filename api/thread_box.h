// The picture box a draw draws on: the thread's own, reused from draw to draw, so that a draw
// makes no box object of its own. Between draws the box holds no drawing: it is emptied in place
// after each draw (every member as a new box has it; its painters keep their memory for the
// next draw, but for the rows of the drawing, which live on in the picture taken of it and go
// back to the process's budget with it). The box never leaves
// the facade but through its hooks and the library's own module state (which keeps the last
// surface a method drew on, as it always has, and reads it only within a method): whatever
// keeps it beyond a draw finds it emptied and, later, drawn on again.
#pragma once

#include <memory>

#include "halvorin/picturebox/picture_box.h"

namespace halvorin::api {

class ThreadBox {
 public:
  // The thread's box, new as one made with `options`; a box of its own for a draw within a
  // draw. May throw what making or resetting a box throws.
  explicit ThreadBox(const picturebox::PictureBoxOptions& options);
  // Gives the box back to the thread, emptied.
  ~ThreadBox();
  ThreadBox(const ThreadBox&) = delete;
  ThreadBox& operator=(const ThreadBox&) = delete;

  const std::shared_ptr<picturebox::PictureBox>& box() const noexcept { return box_; }

 private:
  std::shared_ptr<picturebox::PictureBox> box_;
  bool threads_ = false;  // the thread's box, to be given back
};

}  // namespace halvorin::api
