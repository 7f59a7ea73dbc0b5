// The built-in drawing surface: a picture box that paints into a raster (and, when asked, records
// vectors beside it), reached like any host's surface by member name. It knows no symbology:
// what it draws faster (a run of Line calls one module wide, the barcode font's glyphs on the
// device grid) it recognises from the calls and the font alone.
//
// Members (names without regard to case; every other member raises 438, a wrong number of
// arguments 450):
//
//   Width, Height (Double, twips)  The outer size. The box has no border, so all of it is
//       drawing area. A read gives back exactly the value last written. The pixel buffer
//       follows: pixels = twips / the screen's twips per pixel, rounded to the nearest
//       whole pixel, halves to even; both sides are worked out afresh, with the factors of the
//       moment, whenever either is written. Growing keeps the drawing at the top left and fills
//       the new area with BackColor; shrinking crops. A negative or non-finite size raises 380;
//       a side above kMaxSide device pixels, or a buffer above kMaxPixels device pixels, raises
//       7 "Out of memory"; both leave the box unchanged. A new box is 0 by 0.
//   ScaleMode (Integer)  1 twips (the default) or 3 pixels; any other value raises 380. The
//       unit of CurrentX, CurrentY, the Line coordinates and the TextWidth/TextHeight results.
//       Changing it converts CurrentX and CurrentY into the new unit.
//   BackColor, ForeColor (Long)  Colours are the host's colour numbers, 0x00BBGGRR (red in the
//       low byte); pixels() and Picture::pixel give 0xRRGGBB. A value outside 0 to &HFFFFFF
//       raises 380. BackColor defaults to white (&HFFFFFF) and writing it repaints the
//       background (BackColor, then the Picture if any) over the whole drawing; ForeColor, the
//       text colour, defaults to black (0).
//   AutoRedraw (Boolean)  Stored (False by default) and otherwise ignored: the box has no
//       window, so it always draws into the image that Image returns.
//   Picture  Get: the stored picture, or Nothing. Put or putref: a Picture (from Image) or
//       Nothing; any other object raises 380. The picture is the background: writing it
//       repaints the background (BackColor, then the picture at the top left, clipped) and Cls
//       restores it.
//   Image (get)  A new Picture holding the drawing as it is now.
//   Line(flags, x1, y1, x2, y2, colour)  Six arguments; the flags (Integer) are read and
//       ignored, so every call draws a plain line (the box has no boxes or fills). A one-pixel
//       pen in `colour` (a colour number as above; outside 0 to &HFFFFFF raises 5). Coordinates
//       map to pixels by rounding to the nearest pixel, halves to even (in twips: the value
//       divided by the twips per pixel first), and both end points are drawn: a line from
//       (x, 5) to (x, 72) paints rows 5 to 72. The pixels drawn are those nearest the ideal line
//       between the two end pixels (an exact tie takes the pixel further down or right), the
//       same whichever end comes first. Everything outside the buffer is clipped, however large
//       or negative the coordinates: horizontal and vertical lines exactly at any distance, a
//       slanted line with an end beyond 2^29 pixels after clipping in floating point. A
//       non-finite coordinate raises 6 and draws nothing. Afterwards CurrentX and CurrentY are
//       x2 and y2 exactly as passed.
//   Cls  Repaints the background (BackColor, then the Picture); CurrentX = CurrentY = 0.
//   CurrentX, CurrentY (Double)  The print position, in the scale unit; a read gives the value
//       written. A non-finite value raises 380.
//   Font  Get: a new FontObject describing the current font (changing it does not change the
//       box). Put or putref: any object; its Name and Size are read by member name, and Bold if
//       it has one; the font is then chosen as with FontName and FontSize together, and an
//       unknown family or a refused size raises 380 and keeps the previous font.
//   FontName (String)  A font family, found by name (without regard to case) through
//       fontconfig, which also sees our own font folders (the source tree's and the installed
//       one). A family that no font has raises 380 "Invalid property value" and keeps the
//       previous font: fontconfig's silent substitute is never taken. A read gives the family
//       name as the font spells it. The default font is "DejaVu Sans", 8 points, not bold.
//   FontSize (Single, points)  A read gives the value written. A size that is not positive and
//       finite, or is above kMaxFontPoints, raises 380. The pixel size follows the screen's
//       twips per pixel (1440 / twips per pixel dots per inch) at each text operation;
//       a text operation whose em would exceed kMaxEmPixels pixels raises 7.
//   TextWidth(s), TextHeight(s)  In the current font and the scale unit (Single). Lines split at
//       carriage return + line feed: the width of the widest line and the height of all lines,
//       a line being the font's line height (its size metrics' height rounded to whole pixels).
//       n line breaks make n + 1 lines, so an empty text is one line high and 0 wide.
//   Print(s)  One text item, drawn in ForeColor from CurrentX, CurrentY (the top of the first
//       line). Each carriage return + line feed starts the next line at the left edge (x = 0)
//       one line height below. The first line's top is CurrentY rounded to the nearest pixel
//       (halves to even), as Line rounds. Afterwards the print position is the start of the
//       line below the last one: CurrentX = 0, CurrentY = CurrentY + lines * line height.
//
// The screen: every conversion between twips and pixels, and every point size, uses the
// factors of the screen the library reads (runtime::screen(): a thread's, a host's, or the
// standard one), read afresh each time, so that a symbol is sized and drawn with the same
// factors. The box's own reads look through recording wrappers and are not recorded.
//
// Text: characters are code points (surrogate pairs joined, a lone surrogate drawn as U+FFFD);
// a carriage return or line feed that is not part of a pair is neither drawn nor advances. A
// character the font lacks draws the font's missing-glyph shape. Glyphs are rendered without
// anti-aliasing (every pixel is the text colour or untouched), placed on a baseline one
// ascender (size metrics, rounded) below the line top, and advanced by their hinted advances
// in whole pixels, without kerning.
//
// The barcode font "Code PDF417" (ours, whose every glyph is bars of whole modules) is not
// rasterized: its glyphs are painted from their module patterns, with the module rounded to
// the nearest whole pixel (a half up, at least one pixel) and every bar the whole line high,
// so that all modules of a symbol are equal and printed rows tile without gaps; its advances
// are whole modules, so TextWidth measures exactly what Print paints. (A font of that name
// whose glyphs are not such bars is rasterized like any other.)
//
// The host that makes the box may set the barcode font's line to a number of modules
// (PictureBoxOptions::moduleRowHeight): a PDF417 row that many modules high.
//
// Device pixels (PictureBoxOptions, for the host that makes the box): every pixel of the surface
// above is drawn as a scale x scale block of device pixels, and text is rendered at scale times
// its pixel size, each glyph at scale times its position, so that it stays sharp (the barcode
// font keeps its pixel grid: each of its pixels is a block too, so its modules stay whole and
// equal and the symbol is the same at every scale). Nothing a
// member answers (sizes, TextWidth, TextHeight, the print position) depends on the scale. A box
// that keeps overflow keeps text printed beyond its edges in its Image (its picture grows to
// hold it; a Print it cannot hold whole, beyond the size caps or memory, raises 7 "Out of memory"
// and paints nothing of its text); pictures then say where the surface lies in them
// (Picture::geometry) and are laid over the box by that origin. A box that records vectors keeps
// the drawing as vectors as well (Picture::vectors, for svg.h): the same members, the same
// layout, only painted twice.
//
// Threads: one box is used by one thread at a time; different boxes may draw on different
// threads at once (each thread has its own FreeType library and face cache; font lookups are
// shared behind a lock).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "halvorin/export.h"
#include "halvorin/image/picture.h"
#include "halvorin/image/size_limits.h"
#include "halvorin/picturebox/font_object.h"
#include "halvorin/runtime/dispatch.h"

namespace halvorin::picturebox {
class PictureBoxState;    // what the box holds and does; not part of the interface
struct PictureBoxInside;  // the library's own way to it (a typed lane for modules)
}  // namespace halvorin::picturebox

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

struct PictureBoxOptions {
  int scale = 1;              // device pixels per surface pixel, each way: 1 to kMaxScale
  bool keepOverflow = false;  // keep text printed beyond the edges
  bool recordVectors = false;
  // The barcode font "Code PDF417": each printed line (a row of the symbol) this many modules
  // high, 1 to kMaxModuleRows; 0 keeps the font's own line height. Its bars fill the line, and
  // TextHeight and Print measure and advance by it.
  int moduleRowHeight = 0;
};
inline constexpr int kMaxModuleRows = 100;

class PictureBox : public runtime::Dispatch {
 public:
  PictureBox();
  // A scale outside 1 to kMaxScale raises 5.
  explicit PictureBox(const PictureBoxOptions& options);
  ~PictureBox() override;
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;

  // Makes the box what a new one made with `options` is (0 by 0, every member at its default,
  // no picture, nothing drawn), for a host that draws symbol after symbol on one box. The
  // drawing it held stays in the pictures taken of it. A scale outside 1 to kMaxScale raises 5
  // and leaves the box as it was.
  void reset(const PictureBoxOptions& options);

  runtime::DispId memberId(std::u16string_view name) override;
  runtime::Variant invoke(runtime::DispId id, runtime::Invoke kind,
                          std::span<runtime::Variant> args) override;

  // The size in the surface's pixels (device pixels are scale times as many).
  int pixelWidth() const;
  int pixelHeight() const;
  const PictureBoxOptions& options() const;
  // The drawing now (what Image gives), in device pixels: the Picture itself when it holds the
  // drawing as it is (a method that ended by setting its Picture to its Image).
  std::shared_ptr<Picture> snapshot() const;
  // What Picture holds (null for none).
  std::shared_ptr<Picture> picture() const;

 private:
  friend struct PictureBoxInside;
  std::unique_ptr<PictureBoxState> state_;
};

// True when a font of the family (compared without regard to case) can be found, as FontName
// finds it: for a host that wants to say why a font could not be set.
bool fontFamilyAvailable(std::u16string_view family);

// Sets a box up as the bar-drawn methods set up their surface themselves: pixel scale,
// persistent drawing, white background. A host calls it before a method that leaves this to its
// caller (pdf417). Each is one late-bound write, as a host's own code would make it.
void prepareForPixelDrawing(PictureBox& box);

}  // namespace halvorin::picturebox
HALVORIN_PUBLIC_END
