/*
 * Reads a text description of colours, layouts, recipes and pictures, and paints each picture once
 * per layout into a BMP file. ParseDesign copies recipe steps into the pictures but keeps them as
 * text, so faults inside a step show only when it is painted. PaintPicture settles the picture's
 * size and runs its steps in order on a fresh Painter, which turns each step's words into a box, a
 * paint and a shape for the canvas. Control places come from the layout's display variant, and
 * plain lengths are multiplied by its scale, so one set of steps serves several layouts. Faults
 * travel up as an empty or false result with a message in `error`.
 */
#include "design.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "bmp_file.h"
#include "glyphs.h"
#include "session/control_ids.h"
#include "session/dialog_layout.h"
#include "session/display_variant.h"
#include "shapes.h"

namespace quorvel::skin {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "key=value" words from the `first` one on.
std::map<std::string, std::string> Arguments(const std::vector<std::string>& words, std::string& bad,
                                             size_t first = 1) {
  // Splits at the first '=', so "a=b=c" gives a the value "b=c", and "a=" an empty value. A
  // repeated key keeps its last value. A word without a key does not stop the loop; it is left in
  // `bad`, which the caller has to test.
  std::map<std::string, std::string> args;
  for (size_t i = first; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0) {
      bad = words[i];
      continue;
    }
    args[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  return args;
}

std::optional<double> Number(const std::string& text) {
  // strtod would stop at the end of an empty text and so pass the test below as 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be the number: "12px" is refused, and so are infinities and NaN.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::pair<int, int>> Dimensions(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto w = Number(text.substr(0, x));
  const auto h = Number(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1) return std::nullopt;
  // Fractions are dropped, after the test above has made sure that at least 1 remains.
  return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

std::optional<Colour> HexColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned value = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  // "#ff8000" gives 255, 128 and 0.
  return Colour{double(value >> 16), double((value >> 8) & 0xff), double(value & 0xff)};
}

// The caller must drop `layout` when this returns false, as its name may already be set.
bool ParseLayout(const std::vector<std::string>& words, Layout& layout, std::string& error) {
  std::string bad;
  // Starts at the third word, after "layout" and the name. With fewer words the loop does not run,
  // so the count can be checked afterwards.
  auto args = Arguments(words, bad, 2);
  if (words.size() < 2 || words[1].find('=') != std::string::npos || !bad.empty()) {
    error = "a layout needs a name";
    return false;
  }
  layout.name = words[1];
  // Looking up a missing key yields an empty string, which Number and Dimensions refuse, so
  // missing and malformed values share one message.
  const auto variant = Number(args["variant"]);
  const auto window = Dimensions(args["window"]);
  const auto splash = Dimensions(args["splash"]);
  const auto scale = Number(args["scale"]);
  // The range of 1 to 5 matters beyond the message: VariantNumbered indexes its table with this
  // number unchecked.
  if (!variant || *variant < 1 || *variant > 5 || !window || !splash || !scale || *scale <= 0 ||
      args["folder"].empty()) {
    error = "a layout needs variant=1..5 window=WxH splash=WxH folder=PATH scale=N";
    return false;
  }
  layout.variant = static_cast<int>(*variant);
  std::tie(layout.windowWidth, layout.windowHeight) = *window;
  std::tie(layout.splashWidth, layout.splashHeight) = *splash;
  layout.folder = args["folder"];
  layout.scale = *scale;
  return true;
}

// Replaces each "$name" in a step by the value given for that name; a "$name" without a value
// stays as it is.
std::string Substitute(std::string step, const std::map<std::string, std::string>& variables) {
  for (const auto& [name, value] : variables) {
    const std::string token = "$" + name;
    // The search goes on after the inserted value, so a value that contains its own token cannot
    // loop forever.
    for (size_t at = step.find(token); at != std::string::npos; at = step.find(token, at + value.size())) {
      step.replace(at, token.size(), value);
    }
  }
  return step;
}

// The number must be from 1 to 5, which ParseLayout ensures for layouts.
const DisplayVariant& VariantNumbered(int number) {
  // The variants are chosen from densities and screens; these pick each one.
  static const int kPick[5][4] = {
      {144, 144, 1366, 768}, {120, 120, 1366, 768}, {120, 120, 1280, 800}, {96, 96, 1366, 768}, {96, 96, 1280, 800}};
  const int* pick = kPick[number - 1];
  return ChooseDisplayVariant(pick[0], pick[1], pick[2], pick[3]);
}

// Where one picture is painted: its size and the window's controls, for the
// lengths and places its steps name.
class Painter {
 public:
  // The painter keeps references to the design and the layout, so both must outlive it. The canvas
  // starts black, as a default Colour is all zeros.
  Painter(const Design& design, const Layout& layout, int width, int height)
      : design_(design), layout_(layout), variant_(VariantNumbered(layout.variant)), canvas_(width, height, {}) {}

  // Runs one step over what the earlier steps painted; false leaves the reason in `error`.
  bool Step(const std::string& step, std::string& error);
  Canvas& Result() { return canvas_; }

 private:
  std::optional<Box> ControlBox(int id) const;
  std::optional<double> Value(const std::string& expression) const;
  std::optional<Box> Area(std::map<std::string, std::string>& args, std::string& error) const;
  std::optional<Paint> PaintOf(const std::string& colours, const std::string& opacity, std::string& error) const;
  std::optional<Colour> ColourOf(const std::string& name) const;
  // Missing or unreadable text takes the fallback. The fallback is scaled too: at a scale of 1.5,
  // a default of 6 becomes 9.
  double Length(const std::string& text, double fallback) const {
    const auto v = Number(text);
    return (v ? *v : fallback) * layout_.scale;
  }

  const Design& design_;
  const Layout& layout_;
  const DisplayVariant& variant_;
  Canvas canvas_;
};

std::optional<Box> Painter::ControlBox(int id) const {
  DialogRect r = ControlPixels(variant_, id);
  // The splash text is placed by the splash dialog's own layout, in dialog units that have to be
  // turned into pixels.
  if (id == kIdcSplashText) {
    r = ToPixels(SplashDialogLayout(variant_).controls[0].units, BaseUnitsFor(variant_));
  }
  // A rectangle without any size is taken to mean that the variant has no such control.
  if (r.width == 0 && r.height == 0) return std::nullopt;
  return Box{double(r.x), double(r.y), double(r.x + r.width), double(r.y + r.height)};
}

// A sum of terms: numbers (lengths of the small layout), W and H (the
// picture's size), and @ID.left, .right, .top, .bottom, .cx, .cy (a control's
// edges and centre in the window); a term may be divided by a plain number
// (W/2).
std::optional<double> Painter::Value(const std::string& expression) const {
  // With W = 600 and a scale of 1.5, "W/2-10" gives 600 / 2 - 10 * 1.5 = 285. Terms are added from
  // left to right; there are no brackets or products.
  double total = 0;
  size_t at = 0;
  double sign = 1;
  // A leading sign is taken off first, as the loop would otherwise see an empty first term and
  // refuse it.
  if (!expression.empty() && (expression[0] == '-' || expression[0] == '+')) {
    sign = expression[0] == '-' ? -1 : 1;
    at = 1;
  }
  // The "<=" lets an empty expression, or one ending in a sign, go round with an empty term, which
  // Number then refuses.
  while (at <= expression.size()) {
    size_t next = expression.find_first_of("+-", at);
    std::string term = expression.substr(at, next == std::string::npos ? std::string::npos : next - at);
    double divisor = 1;
    // The divisor is cut off before the term is recognised, so it works with each kind of term. It
    // is a plain ratio and is not scaled.
    if (const size_t slash = term.find('/'); slash != std::string::npos) {
      const auto d = Number(term.substr(slash + 1));
      if (!d || *d == 0) return std::nullopt;
      divisor = *d;
      term.resize(slash);
    }
    double value = 0;
    if (term == "W") {
      // W, H and control edges are pixels of this layout already, so only plain numbers get the
      // scale.
      value = canvas_.Width();
    } else if (term == "H") {
      value = canvas_.Height();
    } else if (!term.empty() && term[0] == '@') {
      const size_t dot = term.find('.');
      // The number between '@' and the dot is the control's ID; a term without a dot names no edge
      // and is refused.
      const auto id = Number(term.substr(1, dot == std::string::npos ? std::string::npos : dot - 1));
      const auto box = id ? ControlBox(static_cast<int>(*id)) : std::nullopt;
      if (!box || dot == std::string::npos) return std::nullopt;
      const std::string edge = term.substr(dot + 1);
      const std::map<std::string, double> edges = {{"left", box->left},
                                                   {"right", box->right},
                                                   {"top", box->top},
                                                   {"bottom", box->bottom},
                                                   {"cx", (box->left + box->right) / 2},
                                                   {"cy", (box->top + box->bottom) / 2}};
      const auto named = edges.find(edge);
      if (named == edges.end()) return std::nullopt;
      value = named->second;
    } else {
      const auto number = Number(term);
      if (!number) return std::nullopt;
      // Plain numbers are lengths of the small layout: 10 becomes 15 at a scale of 1.5.
      value = *number * layout_.scale;
    }
    total += sign * value / divisor;
    if (next == std::string::npos) break;
    sign = expression[next] == '-' ? -1 : 1;
    at = next + 1;
  }
  return total;
}

// The box a step draws in: area=all (the default), area=@ID[+ID...] (the
// controls' union), then grow=N and any of left=, top=, right=, bottom=.
std::optional<Box> Painter::Area(std::map<std::string, std::string>& args, std::string& error) const {
  // The order counts: first the area, then grow on all four sides, then single edges, which
  // replace the grown ones.
  Box box{0, 0, double(canvas_.Width()), double(canvas_.Height())};
  const std::string area = args.count("area") ? args["area"] : "all";
  if (area != "all") {
    bool first = true;
    std::istringstream ids(area);
    for (std::string id; std::getline(ids, id, '+');) {
      // The '@' is optional on each ID, since "@" is stripped from one part at a time.
      if (!id.empty() && id[0] == '@') id.erase(0, 1);
      const auto number = Number(id);
      const auto control = number ? ControlBox(static_cast<int>(*number)) : std::nullopt;
      if (!control) {
        error = "no control " + id;
        return std::nullopt;
      }
      // The first control replaces the whole-picture box, which would otherwise swallow the union.
      // Controls from 10 to 50 and from 40 to 90 then give 10 to 90.
      box = first ? *control
                  : Box{std::min(box.left, control->left), std::min(box.top, control->top),
                        std::max(box.right, control->right), std::max(box.bottom, control->bottom)};
      first = false;
    }
  }
  // A negative grow shrinks the box.
  const double grow = Length(args["grow"], 0);
  box = {box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
  for (const auto& [key, edge] :
       {std::pair{"left", &Box::left}, {"top", &Box::top}, {"right", &Box::right}, {"bottom", &Box::bottom}}) {
    if (!args.count(key)) continue;
    const auto value = Value(args[key]);
    if (!value) {
      error = std::string("cannot read ") + key + "=" + args[key];
      return std::nullopt;
    }
    // An absolute place in the picture, so grow has no effect on an edge named here.
    box.*edge = *value;
  }
  return box;
}

std::optional<Colour> Painter::ColourOf(const std::string& name) const {
  // Text in the #RRGGBB form is read directly; other text is looked up by name. The lookup happens
  // while painting, so a colour may stand below the pictures that use it.
  if (const auto hex = HexColour(name)) return hex;
  const auto found = design_.colours.find(name);
  if (found == design_.colours.end()) return std::nullopt;
  return found->second;
}

std::optional<Paint> Painter::PaintOf(const std::string& colours, const std::string& opacity,
                                      std::string& error) const {
  const size_t comma = colours.find(',');
  const auto top = ColourOf(colours.substr(0, comma));
  // Without a comma both ends of the gradient get the same colour, which makes a flat fill.
  const auto bottom = comma == std::string::npos ? top : ColourOf(colours.substr(comma + 1));
  if (!top || !bottom) {
    error = "unknown colour in '" + colours + "'";
    return std::nullopt;
  }
  const auto alpha = opacity.empty() ? std::optional<double>(1.0) : Number(opacity);
  if (!alpha || *alpha < 0 || *alpha > 1) {
    error = "opacity is a number from 0 to 1";
    return std::nullopt;
  }
  return Paint{*top, *bottom, *alpha};
}

// The box and the paint are worked out before the kind of step is looked at, so a fault in them is
// reported first. A step that fails leaves the canvas as the steps before it made it.
bool Painter::Step(const std::string& step, std::string& error) {
  const auto words = Words(step);
  if (words.empty()) return true;
  std::string bad;
  auto args = Arguments(words, bad);
  if (!bad.empty()) {
    error = "'" + bad + "' is not key=value";
    return false;
  }
  const std::string& what = words[0];
  const auto box = Area(args, error);
  if (!box) return false;
  const auto paint = PaintOf(args.count("colour") ? args["colour"] : "#000000", args["opacity"], error);
  if (!paint) return false;
  const double radius = Length(args["radius"], 0);
  // Spares the inner pixels of rounded boxes and circles their samples; it must not be given for a
  // shape with gaps or dents.
  const Canvas::Hints convex{true, {}};
  if (what == "fill" || what == "box") {
    // The box serves twice: as the limit of the painting and as the height of the gradient.
    canvas_.Fill(RoundRect(*box, radius), *box, *paint, *box, convex);
  } else if (what == "frame") {
    const double width = Length(args["width"], 1);
    const Box inner{box->left + width, box->top + width, box->right - width, box->bottom - width};
    // The inner box, drawn in by its corners' radius, holds none of the frame.
    const double corner = std::max(0.0, radius - width);
    // For a box from 0 to 100 with those numbers, the inner box runs from 3 to 97 and the hole
    // from 10 to 90.
    const Box hole{inner.left + corner, inner.top + corner, inner.right - corner, inner.bottom - corner};
    // Not marked convex, because a ring has an empty middle; the hole saves the sampling there
    // instead.
    canvas_.Fill(Difference(RoundRect(*box, radius), RoundRect(inner, corner)), *box, *paint, *box, {false, hole});
  } else if (what == "shadow") {
    // Soft edges: rings of growing boxes, each adding a little darkness.
    const double spread = Length(args["spread"], 6);
    // About one ring per pixel of spread, and at least one, as the count is a divisor below.
    const int rings = std::max(1, static_cast<int>(std::lround(spread)));
    // From the widest ring inwards. Each ring also covers the box itself, so a shape meant to
    // stand on its shadow has to be drawn in a later step.
    for (int i = rings; i >= 1; --i) {
      const double g = spread * i / rings;
      const Box ring{box->left - g, box->top - g, box->right + g, box->bottom + g};
      Paint soft = *paint;
      // Inner rings weigh more. With 6 rings and an opacity of 0.5, the innermost gets 0.5 / 6 *
      // 1.6 = 0.133 and the outermost a sixth of that, 0.022.
      soft.opacity = paint->opacity / rings * 1.6 * (1.0 - double(i - 1) / rings);
      canvas_.Fill(RoundRect(ring, radius + g), ring, soft, ring, convex);
    }
  } else if (what == "circle") {
    // The largest circle that fits the box, centred in it; a radius argument has no part in this.
    const double r = std::min(box->Width(), box->Height()) / 2;
    const Point c{(box->left + box->right) / 2, (box->top + box->bottom) / 2};
    canvas_.Fill(Circle(c, r), *box, *paint, *box, convex);
  } else if (what == "glyph") {
    const auto weight = Number(args.count("weight") ? args["weight"] : "0.1");
    const auto shape = weight ? Glyph(args["name"], *box, *weight) : std::nullopt;
    if (!shape) {
      error = "no glyph '" + args["name"] + "' or a bad weight";
      return false;
    }
    // Default hints: nothing is assumed about a glyph's outline, so the pixels in its box are all
    // sampled.
    canvas_.Fill(*shape, *box, *paint, *box, {});
  } else {
    error = "no drawing step '" + what + "'";
    return false;
  }
  return true;
}

// A file that cannot be opened reads as empty text, which ParseDesign then refuses for naming no
// layout. Binary mode leaves carriage returns for ParseDesign to strip.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// Goes through the lines once, so a recipe has to stand above the pictures that use it. Unindented
// lines open an entry; indented lines are steps of the recipe or picture last opened.
std::optional<Design> ParseDesign(const std::string& text, std::string& error) {
  Design design;
  std::map<std::string, std::vector<std::string>> recipes;
  std::vector<std::string>* body = nullptr;  // where indented steps go
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = Words(line);
    // Skipped before `body` is touched, so blank lines and comments, indented or not, do not end a
    // recipe or picture.
    if (words.empty() || words[0][0] == '#') continue;  // blank or a comment
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    // Looks at the raw line, since splitting it into words has lost the indentation.
    if (line[0] == ' ' || line[0] == '\t') {
      if (!body) return fail("a drawing step outside a recipe or picture");
      body->push_back(line);
      continue;
    }
    // Also needed for memory: `body` may point into the last picture, and adding another can move
    // the whole vector.
    body = nullptr;
    if (words[0] == "colour") {
      const auto colour = words.size() == 3 ? HexColour(words[2]) : std::nullopt;
      if (!colour) return fail("colour NAME #RRGGBB");
      design.colours[words[1]] = *colour;
    } else if (words[0] == "layout") {
      Layout layout;
      std::string why;
      if (!ParseLayout(words, layout, why)) return fail(why);
      design.layouts.push_back(layout);
    } else if (words[0] == "recipe") {
      if (words.size() != 2) return fail("recipe NAME");
      // Creates the recipe even if no steps follow. A name used again adds its steps to the
      // earlier ones.
      body = &recipes[words[1]];
    } else if (words[0] == "picture") {
      std::string bad;
      auto args = Arguments(words, bad, 2);
      // A missing size reads as empty here and is refused, so PaintPicture can look at the first
      // character.
      if (words.size() < 2 || words[1].find('=') != std::string::npos || !bad.empty() || args["size"].empty()) {
        return fail("picture FILE size=window|splash|@ID [use=RECIPE] [NAME=VALUE...]");
      }
      PictureRecipe picture{words[1], args["size"], {}, number};
      if (args.count("use")) {
        const auto recipe = recipes.find(args["use"]);
        if (recipe == recipes.end()) return fail("no recipe '" + args["use"] + "' above");
        // The steps are copied with this picture's own values put in, and size and use count as
        // variables too. Steps indented below the picture follow the copied ones and get no
        // replacement.
        for (const auto& step : recipe->second) picture.steps.push_back(Substitute(step, args));
      }
      design.pictures.push_back(std::move(picture));
      // Taken after the push, so that it points at the steps stored in the design and not at the
      // moved-from local.
      body = &design.pictures.back().steps;
    } else {
      return fail("'" + words[0] + "' is not colour, layout, recipe or picture");
    }
  }
  if (design.layouts.empty() || design.pictures.empty()) {
    error = "the design names no layout or no picture";
    return std::nullopt;
  }
  return design;
}

std::optional<Design> LoadDesign(const std::filesystem::path& path, std::string& error) {
  if (!std::filesystem::is_regular_file(path)) {
    error = path.string() + ": no such file";
    return std::nullopt;
  }
  auto design = ParseDesign(ReadText(path), error);
  // Puts the path before the line number that ParseDesign reported.
  if (!design) error = path.string() + ": " + error;
  return design;
}

bool UsesFolder(const DisplayVariant& variant, const std::string& folder) {
  std::string own;
  // Brings the variant's path to the layout's form before comparing: "a\b\" becomes "a/b". Each
  // character is narrowed to one byte, and the comparison minds upper and lower case.
  for (const wchar_t* c = variant.imageFolder; *c != L'\0'; ++c) own += *c == L'\\' ? '/' : static_cast<char>(*c);
  while (!own.empty() && own.back() == '/') own.pop_back();
  return own == folder;
}

DialogRect FittingControlSize(const Layout& layout, int controlId) {
  // Starting from the layout's own variant gives the result its place, and its size if no variant
  // reads the folder.
  DialogRect fitting = ControlPixels(VariantNumbered(layout.variant), controlId);
  for (int number = 1; number <= 5; ++number) {
    const DisplayVariant& variant = VariantNumbered(number);
    if (!UsesFolder(variant, layout.folder)) continue;
    const DialogRect control = ControlPixels(variant, controlId);
    // Width and height shrink separately: 80 x 20 and 75 x 24 give 75 x 20, a size that neither
    // control has.
    fitting.width = std::min(fitting.width, control.width);
    fitting.height = std::min(fitting.height, control.height);
  }
  return fitting;
}

std::optional<Canvas> PaintPicture(const Design& design, const Layout& layout, const PictureRecipe& picture,
                                   std::string& error) {
  int width = layout.windowWidth;
  int height = layout.windowHeight;
  if (picture.size == "splash") {
    width = layout.splashWidth;
    height = layout.splashHeight;
  } else if (picture.size != "window") {
    // Anything other than window, splash or '@' with a number ends in the error below.
    const auto id = picture.size[0] == '@' ? Number(picture.size.substr(1)) : std::nullopt;
    if (!id) {
      error = picture.file + ": size=" + picture.size + " is not window, splash or @ID";
      return std::nullopt;
    }
    const DialogRect control = FittingControlSize(layout, static_cast<int>(*id));
    width = control.width;
    height = control.height;
    // An unknown control shows up as an empty size, and there would be nothing to paint on.
    if (width <= 0 || height <= 0) {
      error = picture.file + ": no control " + picture.size.substr(1);
      return std::nullopt;
    }
  }
  Painter painter(design, layout, width, height);
  for (const auto& step : picture.steps) {
    std::string why;
    if (!painter.Step(step, why)) {
      error = picture.file + " (" + layout.name + "): " + why + " in '" + step + "'";
      return std::nullopt;
    }
  }
  // Result returns a reference, so without the move the pixels would be copied out of a painter
  // that is about to go.
  return std::move(painter.Result());
}

// Stops at the first fault; pictures written before it stay on disk.
bool WriteSkin(const Design& design, const std::filesystem::path& mediumRoot, std::string& error) {
  for (const Layout& layout : design.layouts) {
    const auto folder = mediumRoot / layout.folder;
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, writing the first picture
    // into it fails and is reported with its path.
    std::filesystem::create_directories(folder, ec);
    for (const PictureRecipe& picture : design.pictures) {
      const auto canvas = PaintPicture(design, layout, picture, error);
      if (!canvas) return false;
      if (!WriteBmp(folder / picture.file, *canvas)) {
        error = (folder / picture.file).string() + ": cannot be written";
        return false;
      }
    }
  }
  return true;
}

}  // namespace quorvel::skin
