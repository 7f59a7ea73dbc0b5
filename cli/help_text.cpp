#include "cli/help_text.h"

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>

namespace halvorin::cli {
namespace {

// Lines of help kept within 80 columns: descriptions are wrapped beside their names.
constexpr std::size_t kNameColumn = 24;
constexpr std::size_t kLineWidth = 80;

std::string wrapped(const std::string& text) {
  std::string out;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t word = end - start;
    if (lineLength > 0 && lineLength + 1 + word > kLineWidth - kNameColumn) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out.append(text, start, word);
    lineLength += word;
    start = end + 1;
  }
  return out;
}

class WrappingFormatter : public CLI::Formatter {
 public:
  WrappingFormatter() { column_width(kNameColumn); }
  std::string make_option_desc(const CLI::Option* option) const override {
    return wrapped(CLI::Formatter::make_option_desc(option));
  }
  std::string make_subcommand(const CLI::App* sub) const override {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(true), wrapped(sub->get_description()),
                             kNameColumn);
    return out.str();
  }
};

}  // namespace

const char* const kSymbolFooter =
    R"(TEXT is UTF-8. "-" reads the text from standard input exactly as given (a trailing line
break is part of the text); "--" ends the options, so a text may begin with a dash. Options
take their value as "--dpi 300", "--dpi=300" or, for -o, "-oFILE".

Errors print "halvorin: error NUMBER (SOURCE): DESCRIPTION" and exit with status 1;
a mistake in the command line exits with status 2.)";

// The whole program's help ends with what a manual page has beyond the options; the page is
// written from this help, so each heading becomes a section of it.
const char* const kProgramFooter = R"(
Examples:
  halvorin ean13 --dpi 300 --caption -o label.png 400638133393
      A retail label for a 300 dpi printer: EAN-13 with its digits under the
      bars.
  halvorin code128 --dpi 203.2 --caption -o parcel.png "PARCEL 0042-7781"
      A shipping label for a printer of 8 dots a millimetre: Code 128 with its
      text.
  halvorin pdf417 --strict -o ticket.svg "Seat 14C, gate 3, 24.12.2026 19:30"
      A ticket as SVG: PDF417, refused rather than drawn with '?' for a
      character that code page 1252 cannot hold.
  halvorin batch -s code39 --check --caption -o labels parts.txt
      A batch: a Code 39 symbol with its check character for every line of
      parts.txt, written to the folder labels, each file named by its line's number.
  halvorin code128 --scale 1 --verify -o small.png "AB-1234"
      Reading back: small.png is written only if a decoder reads exactly AB-1234
      from the symbol; otherwise nothing is written and the status is 1.

Exit status:
  0   the symbol was drawn and written; batch: every line was
  1   an error, printed as above: the library refused the text or the
      options, a file could not be written, or the symbol did not read back;
      a file it would have replaced is left as it was; batch: at least one
      line failed, and the others were written
  2   a mistake in the command line, named with the help to read; nothing was
      drawn or written

Environment:
  HALVORIN_REGISTRY   the component registry file that register, unregister and
                      --late-bound use
  XDG_CONFIG_HOME     the registry is $XDG_CONFIG_HOME/halvorin/registry when
                      HALVORIN_REGISTRY is not set (an absolute folder only)
  HOME                the registry is ~/.config/halvorin/registry when neither
                      is set
  FONTCONFIG_FILE     as for every program that uses fontconfig: where the
                      caption font "DejaVu Sans" is looked for

Files:
  ~/.config/halvorin/registry
                      the component registry, a text file of the classes and
                      their libraries
  /usr/share/fonts/truetype/halvorin/CodePDF417.ttf
                      the barcode font "Code PDF417" that PDF417 is printed
                      in, found beside the library wherever the install goes
  /usr/lib/halvorin/  the library's modules for PDF and EPS output and for
                      --verify, loaded from beside the library when needed
  /usr/share/doc/halvorin/README.md
                      the library and the command line in full: the methods,
                      their errors, the picture box, the component registry
  /usr/share/doc/halvorin/CHANGELOG.md
                      what each version brought
The paths are those of the package; an install elsewhere has them under its own
prefix.)";

const char* const kBatchFooter =
    R"(Each line of FILE is drawn as one symbol (a carriage return before the line break is
dropped) and written to DIR as its line number, padded to one width so that the files sort:
line 7 of 10000 is DIR/00007.png. A line that fails is reported with its number and the
library's error, and the others are drawn all the same; each warning is shown once. A progress
bar shows on a terminal, and a summary ends the run (symbols, seconds, symbols per second).
Failures are reported in line order: the first 30 different ones in full (one with the error
and hint of a failure shown is only counted), then how many more, and how many lines failed
with each error and on which line first. A folder that already holds symbols (files named by a
number, .png, .svg, .pdf or .eps) is refused, so that two runs never mix; --overwrite removes
those files, and nothing else, before drawing. FILE is read as it is drawn, standard input by
way of an unnamed temporary file; a line longer than any symbol holds is refused without being
kept.
The exit status is 1 when a line failed, 2 for a mistake in the command line.)";

const char* const kSynopsis = R"(Usage:
  halvorin code128 [--bar-height H] [--caption] [PICTURE] [OUTPUT] TEXT
  halvorin code39 [--check] [--bar-height H] [--caption] [PICTURE] [OUTPUT] TEXT
  halvorin ean13 [--bar-height H] [--caption] [PICTURE] [OUTPUT] DIGITS
  halvorin ean8 [--bar-height H] [--caption] [PICTURE] [OUTPUT] DIGITS
  halvorin upca | upce | isbn [--add-on DIGITS] [--bar-height H] [--caption] [PICTURE] [OUTPUT]
                 DIGITS
  halvorin gs1-128 | sscc [--bar-height H] [--caption] [PICTURE] [OUTPUT] DATA
  halvorin itf14 [--bearer frame|bars] [--bar-height H] [--caption] [PICTURE] [OUTPUT] DIGITS
  halvorin pdf417 [--strict] [PICTURE] [OUTPUT] TEXT
  halvorin samples [--dpi DPI] [-o DIR]
  halvorin batch [-s SYMBOLOGY] [--jobs N] [SYMBOL] [PICTURE] [-o DIR] [--format png|svg|pdf|eps]
                 [--overwrite] [--verify] FILE
  halvorin register | unregister
  halvorin --help | --version | COMMAND --help
where PICTURE is [--scale N] [--quiet-zone Z] [--dpi DPI], SYMBOL the symbol options of the
symbology (--bar-height H, --caption, --check, --strict)
and OUTPUT is [--verify] [--late-bound] [--trace FILE] [-o FILE] [--format F]

Draws a barcode with the Halvorin library on its built-in picture box and saves it as PNG, SVG,
PDF or EPS (F: png, svg, pdf or eps).)";

std::shared_ptr<CLI::Formatter> wrappingFormatter() {
  return std::make_shared<WrappingFormatter>();
}

}  // namespace halvorin::cli
