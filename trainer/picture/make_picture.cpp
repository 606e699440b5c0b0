// Draws the about box's picture and the program's icon:
// make_picture <picture.jpg> <icon.ico>
// The picture is a baseline JPEG of 657 x 492 pixels (a sky with a rainbow, a sun,
// clouds, hills and a sum in big coloured digits); the icon holds 32 x 32 and
// 16 x 16 images of a "+" and a "=" on a rounded square.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1 and become bytes only in Canvas::Rgba.
struct Color {
    double r, g, b;
};

// A t of 0 gives a and 1 gives b. t is not limited here, so callers keep it within 0 to 1.
Color Mix(Color a, Color b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

struct Point {
    double x, y;
};

// Pixels with an alpha channel, blended over by each shape in turn.
class Canvas {
public:
    // Pixels start black with alpha 0, so a canvas that is not filled is transparent wherever
    // nothing is painted.
    Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height), alpha_(width * height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints each pixel from its centre's colour.
    void Fill(const std::function<Color(double x, double y)>& colorAt) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                pixels_[y * width_ + x] = colorAt(x + 0.5, y + 0.5);
                // Makes the pixel opaque, which the JPEG path relies on because it drops alpha.
                alpha_[y * width_ + x]  = 1;
            }
    }

    // Blends a shape given by its signed distance (negative inside, in pixels);
    // softness widens the edge, opacity scales the cover.
    void Paint(const std::function<double(double x, double y)>& distance,
               const std::function<Color(double x, double y)>& colorAt, double opacity = 1, double softness = 1) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                // The edge is a ramp as wide as softness, centred on the outline. With softness 1,
                // distances of -0.5, 0 and 0.5 give covers of 1, 0.5 and 0; with softness 30 the
                // ramp runs from -15 to 15.
                double cover = Clamp01(0.5 - distance(x + 0.5, y + 0.5) / softness) * opacity;
                // Besides saving work, this keeps the division below from being 0 / 0 on a
                // transparent pixel.
                if (cover <= 0) continue;
                int i        = y * width_ + x;
                // Colours are stored without being multiplied by alpha, so the new colour's weight
                // is its share of the resulting alpha. On an empty pixel the weight is 1 and the
                // old black does not show through; on an opaque one it equals cover. With alpha
                // 0.5 and cover 0.5, below is 0.25, the new alpha 0.75 and the weight 2/3.
                double below = alpha_[i] * (1 - cover);
                alpha_[i]    = below + cover;
                pixels_[i]   = Mix(pixels_[i], colorAt(x + 0.5, y + 0.5), cover / alpha_[i]);
            }
    }

    void Paint(const std::function<double(double x, double y)>& distance, Color color, double opacity = 1,
               double softness = 1) {
        Paint(
            distance, [color](double, double) { return color; }, opacity, softness);
    }

    // 8-bit red, green, blue and alpha of a pixel.
    std::array<uint8_t, 4> Rgba(int x, int y) const {
        const Color& c = pixels_[y * width_ + x];
        // Clamping before rounding keeps the value in 0..255, so the cast cannot wrap; 0.5 becomes
        // 128.
        auto byte      = [](double v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(alpha_[y * width_ + x])};
    }

private:
    int width_, height_;
    std::vector<Color> pixels_;
    std::vector<double> alpha_;
};

// Strokes of constant width: straight segments and circular arcs.
struct Stroke {
    // Selects which fields count: a and b when false, centre to sweep when true. Seg and Arc zero
    // the others.
    bool arc;
    Point a, b;           // a segment's ends
    Point centre;         // an arc's centre,
    double radius;        // radius,
    double start, sweep;  // first angle and sweep in degrees, clockwise on screen
};

Stroke Seg(Point a, Point b) { return {false, a, b, {}, 0, 0, 0}; }
Stroke Arc(Point centre, double radius, double start, double sweep) {
    return {true, {}, {}, centre, radius, start, sweep};
}

double Distance(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y); }

// With y pointing down, 0 degrees is to the right of the centre and 90 degrees below it.
Point ArcPoint(const Stroke& s, double degrees) {
    double a = degrees * kPi / 180;
    return {s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)};
}

double DistanceToStroke(const Stroke& s, Point p) {
    if (!s.arc) {
        double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
        // Projects the point onto the segment, with t running from 0 at a to 1 at b. Clamping t
        // makes points beyond an end measure to that end, which gives the stroke round caps. The
        // ends must differ, or the divisor is zero.
        double t = Clamp01(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (dx * dx + dy * dy));
        return Distance(p, {s.a.x + t * dx, s.a.y + t * dy});
    }
    double angle = std::atan2(p.y - s.centre.y, p.x - s.centre.x) * 180 / kPi;
    // The angle past the start, brought into 0..360. atan2 may return -180, and adding 720 keeps
    // the argument of fmod positive for the starts used here: a start of 270 with an angle of -90
    // gives 360, hence 0, the arc's very beginning.
    double along = std::fmod(angle - s.start + 720, 360);
    if (along <= s.sweep) return std::abs(Distance(p, s.centre) - s.radius);
    // Outside the sweep the nearer end counts, so arcs have round caps too.
    return std::min(Distance(p, ArcPoint(s, s.start)), Distance(p, ArcPoint(s, s.start + s.sweep)));
}

// The strokes of the characters the picture uses, in a box 0.6 wide and 1 high, y downwards.
std::vector<Stroke> Glyph(char c) {
    switch (c) {
        case '1':
            return {Seg({0.34, 0}, {0.34, 1}), Seg({0.34, 0}, {0.08, 0.22})};
        case '2':
            // The arc ends at 180 + 220 = 400, that is 40 degrees, at about (0.53, 0.49), where
            // the diagonal takes over. Changing the arc means moving that point as well.
            return {Arc({0.3, 0.3}, 0.3, 180, 220), Seg({0.53, 0.49}, {0, 1}), Seg({0, 1}, {0.6, 1})};
        case '3':
            return {Arc({0.3, 0.25}, 0.25, 200, 250), Arc({0.3, 0.72}, 0.28, 270, 250)};
        case '5':
            // The bowl starts at 230 degrees, about (0.10, 0.43), close enough to the stem's lower
            // end for the stroke width to hide the joint.
            return {Seg({0.56, 0}, {0.1, 0}), Seg({0.1, 0}, {0.08, 0.43}), Arc({0.3, 0.67}, 0.31, 230, 285)};
        case '6':
            // The stem is part of a larger circle that leaves the ring at its leftmost point, (0,
            // 0.69).
            return {Arc({0.3, 0.69}, 0.3, 0, 360), Arc({0.7, 0.69}, 0.7, 180, 62)};
        case '8':
            return {Arc({0.3, 0.25}, 0.23, 0, 360), Arc({0.3, 0.72}, 0.28, 0, 360)};
        case '9':
            // The strokes of the 6 turned half round about the box's middle, (0.3, 0.5).
            return {Arc({0.3, 0.31}, 0.3, 0, 360), Arc({-0.1, 0.31}, 0.7, 0, 62)};
        case '+':
            return {Seg({0.04, 0.5}, {0.56, 0.5}), Seg({0.3, 0.24}, {0.3, 0.76})};
        case '-':
            return {Seg({0.06, 0.5}, {0.54, 0.5})};
        case '=':
            return {Seg({0.06, 0.38}, {0.54, 0.38}), Seg({0.06, 0.62}, {0.54, 0.62})};
        default:
            // No strokes leave the distance in GlyphShape huge, so an unknown character paints
            // nothing.
            return {};
    }
}

// As a fraction of the character's height: at 132 pixels a stroke is about 22 pixels thick.
// Strokes stick out of the glyph box by this much.
constexpr double kStrokeHalfWidth = 0.085;

// Signed distance in pixels to a character of the given height with its box's corner at origin.
std::function<double(double, double)> GlyphShape(char c, Point origin, double height, double grow = 0) {
    std::vector<Stroke> strokes = Glyph(c);
    // Captures by value, since the returned function outlives the local strokes and the arguments.
    return [=](double x, double y) {
        // The point is scaled into the unit box and the result scaled back to pixels, so edge
        // softness means the same at any character height.
        Point p{(x - origin.x) / height, (y - origin.y) / height};
        double nearest = 1e9;
        for (const Stroke& s : strokes) nearest = std::min(nearest, DistanceToStroke(s, p));
        // Subtracting grow moves the outline outwards by that many pixels, which makes the rim.
        return (nearest - kStrokeHalfWidth) * height - grow;
    };
}

std::function<double(double, double)> Shifted(std::function<double(double, double)> shape, double dx, double dy) {
    // Sampling at x - dx moves the shape by +dx.
    return [=](double x, double y) { return shape(x - dx, y - dy); };
}

std::function<double(double, double)> Circle(Point centre, double radius) {
    return [=](double x, double y) { return Distance({x, y}, centre) - radius; };
}

std::function<double(double, double)> Union(std::vector<std::function<double(double, double)>> shapes) {
    return [=](double x, double y) {
        // The smallest distance joins the shapes into one, so a translucent colour covers
        // overlapping parts once instead of once per shape. An empty list gives a shape that is
        // nowhere.
        double nearest = 1e9;
        for (const auto& shape : shapes) nearest = std::min(nearest, shape(x, y));
        return nearest;
    };
}

const Color kWhite{1, 1, 1};

// A character with a soft shadow, a white rim and a fill lighter at its top.
void PaintCharacter(Canvas& canvas, char c, Point origin, double height, Color color, double rim) {
    auto rimmed = GlyphShape(c, origin, height, rim);
    // Shadow, rim and fill go from back to front, each covering part of the one before. The shadow
    // scales with the character: at height 132 it moves about 5 pixels right and 7 down, with an
    // edge about 8 wide.
    canvas.Paint(Shifted(rimmed, height * 0.04, height * 0.05), Color{0.1, 0.15, 0.35}, 0.35, height * 0.06);
    canvas.Paint(rimmed, kWhite);
    canvas.Paint(GlyphShape(c, origin, height), [=](double, double y) {
        double t = Clamp01((y - origin.y) / height);
        // The square root keeps the lightening near the top: a quarter of the way down, half of it
        // is already gone.
        return Mix(Mix(color, kWhite, 0.45), color, std::sqrt(t));
    });
}

void PaintSky(Canvas& canvas) {
    const Color top{0.18, 0.47, 0.86}, horizon{0.72, 0.9, 1.0};
    // The gradient ends at y = 380, around where the hills begin; below that the horizon colour
    // stays constant.
    canvas.Fill([&](double, double y) { return Mix(top, horizon, Clamp01(y / 380)); });
}

void PaintRainbow(Canvas& canvas) {
    const Color bands[] = {{0.95, 0.25, 0.25}, {1.0, 0.6, 0.15},  {1.0, 0.9, 0.2},
                           {0.3, 0.8, 0.35},   {0.25, 0.55, 1.0}, {0.55, 0.35, 0.85}};
    // The centre lies below the hill tops, so the hills painted later hide the feet of the bow.
    const Point centre{328, 470};
    const double outer = 400, band = 14;
    for (int i = 0; i < 6; ++i) {
        // The middle of a band: 393 for the first and 323 for the last. Neighbouring bands touch,
        // filling radii 400 down to 316.
        double middle = outer - band * (i + 0.5);
        canvas.Paint(
            [=](double x, double y) {
                return std::abs(Distance({x, y}, centre) - middle) - band / 2;
            },
            bands[i], 0.6, 1.5);
    }
}

void PaintSun(Canvas& canvas) {
    const Point centre{78, 72};
    // The glow: an edge 30 pixels wide around radius 58 fades out between radii 43 and 73.
    canvas.Paint(Circle(centre, 58), Color{1.0, 0.95, 0.6}, 0.35, 30);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        // A ray every 30 degrees. With the half width of 4 and round caps it spans radii 46 to 76,
        // leaving a gap around the disc of radius 40.
        Point from{centre.x + 50 * std::cos(a), centre.y + 50 * std::sin(a)};
        Point to{centre.x + 72 * std::cos(a), centre.y + 72 * std::sin(a)};
        Stroke ray = Seg(from, to);
        canvas.Paint([=](double x, double y) { return DistanceToStroke(ray, {x, y}) - 4; }, Color{1.0, 0.85, 0.2});
    }
    canvas.Paint(Circle(centre, 40), [&](double x, double y) {
        // The shade runs diagonally from upper left to lower right: an offset sum of -40 gives the
        // light colour, 0 the middle and 40 the dark one.
        return Mix(Color{1.0, 0.97, 0.55}, Color{1.0, 0.75, 0.1}, Clamp01((x - centre.x + y - centre.y) / 80 + 0.5));
    });
}

void PaintCloud(Canvas& canvas, Point at, double size) {
    auto cloud =
        Union({Circle({at.x, at.y}, size), Circle({at.x + size * 1.1, at.y - size * 0.45}, size * 1.2),
               Circle({at.x + size * 2.3, at.y}, size * 0.95), Circle({at.x + size * 1.2, at.y + size * 0.3}, size)});
    // The same outline, moved down and blurred, must come first to lie under the cloud. At size 26
    // it moves 3.9 pixels and its edge is 7.8 wide.
    canvas.Paint(Shifted(cloud, 0, size * 0.15), Color{0.55, 0.7, 0.9}, 0.5, size * 0.3);
    canvas.Paint(cloud, [=](double, double y) {
        return Mix(kWhite, Color{0.88, 0.93, 1.0}, Clamp01((y - at.y) / size));
    });
}

// A hill whose top waves around a height; its green darkens downwards.
void PaintHill(Canvas& canvas, double top, double wave, double period, double phase, Color light, Color dark) {
    // This is the vertical distance to the curve, negative below it, not the true nearest
    // distance; the slopes used are gentle enough for the edge to look the same. The sine takes
    // radians, so a period of 95 makes a full wave of about 597 pixels.
    canvas.Paint([=](double x, double y) { return top - wave * std::sin(x / period + phase) - y; },
                 [=](double, double y) { return Mix(light, dark, Clamp01((y - top + wave) / 130)); });
}

void PaintHills(Canvas& canvas) {
    // The farther hill is painted first so that the nearer one overlaps it.
    PaintHill(canvas, 370, 22, 95, 1.2, {0.55, 0.85, 0.35}, {0.3, 0.65, 0.25});
    PaintHill(canvas, 400, 18, 70, 3.0, {0.4, 0.78, 0.3}, {0.2, 0.55, 0.2});
}

struct Placed {
    char c;
    Point origin;
    double height;
    Color color;
};

void WriteJpeg(const Canvas& canvas, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard handler prints a message and exits the process on a fatal library error, so
    // such an error does not reach the catch in main.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width      = canvas.Width();
    info.image_height     = canvas.Height();
    info.input_components = 3;
    info.in_color_space   = JCS_RGB;
    // The defaults depend on in_color_space, so they follow it, and they reset the quality, so
    // that is set afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 88, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(canvas.Width() * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < canvas.Width(); ++x) {
            std::array<uint8_t, 4> rgba = canvas.Rgba(x, static_cast<int>(info.next_scanline));
            // Copies red, green and blue and leaves out alpha.
            std::copy(rgba.begin(), rgba.begin() + 3, row.begin() + 3 * x);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes what the library still buffers, so it has to come before fclose.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered data may reach the disk only at the close, so a full disk can first show here.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

void MakePicture(const std::string& path) {
    // Painted from back to front; changing the order of the calls changes what hides what.
    Canvas canvas(657, 492);
    PaintSky(canvas);
    PaintRainbow(canvas);
    PaintSun(canvas);
    PaintCloud(canvas, {215, 70}, 26);
    PaintCloud(canvas, {470, 52}, 32);
    PaintHills(canvas);
    const Placed small[] = {{'3', {24, 318}, 44, {1.0, 0.55, 0.7}},  {'-', {330, 28}, 34, {0.35, 0.8, 0.95}},
                            {'8', {614, 196}, 36, {1.0, 0.8, 0.3}},  {'+', {590, 318}, 40, {0.95, 0.45, 0.4}},
                            {'6', {150, 118}, 30, {0.6, 0.9, 0.5}},  {'=', {140, 372}, 36, {0.75, 0.6, 1.0}},
                            {'9', {470, 372}, 40, {0.4, 0.75, 1.0}}, {'1', {392, 112}, 30, {1.0, 0.65, 0.3}}};
    for (const Placed& p : small) PaintCharacter(canvas, p.c, p.origin, p.height, p.color, 3);
    const Color colors[] = {
        {0.93, 0.22, 0.2}, {1.0, 0.55, 0.05}, {0.2, 0.7, 0.25}, {0.58, 0.3, 0.85}, {0.12, 0.45, 0.95}};
    const char sum[]    = "2+3=5";
    // Centres the sum: four steps of 118 plus the last box's width of 79.2 make 551.2, leaving
    // 52.9 on either side.
    const double height = 132, pitch = 118, left = (657 - (4 * pitch + 0.6 * height)) / 2;
    for (int i = 0; i < 5; ++i) PaintCharacter(canvas, sum[i], {left + i * pitch, 168}, height, colors[i], 7);
    WriteJpeg(canvas, path);
}

// Signed distance to a rectangle given by its corners.
std::function<double(double, double)> Box(double left, double top, double right, double bottom) {
    return [=](double x, double y) {
        double qx = std::abs(x - (left + right) / 2) - (right - left) / 2;
        double qy = std::abs(y - (top + bottom) / 2) - (bottom - top) / 2;
        // The first term is the distance outside, the second the negative depth inside. A point 3
        // right of and 4 below a corner gives 5; the centre of a 10 x 10 box gives -5.
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
    };
}

// The icon's image: a "+" and a "=" in white on a rounded orange square, laid
// out on a grid of 16 cells so that the bars meet whole pixels.
Canvas IconImage(int size) {
    Canvas canvas(size, size);  // transparent
    const double u = size / 16.0, corner = 3.5 * u;
    // The box is inset by the corner radius and grown again by it in the distance below, which
    // rounds the corners. At size 32 it spans 7 to 25 and grows by 7 to fill 0 to 32.
    auto square = Box(corner, corner, size - corner, size - corner);
    canvas.Paint([=](double x, double y) { return square(x, y) - corner; },
                 [=](double, double y) {
                     return Mix(Color{1.0, 0.65, 0.15}, Color{0.9, 0.3, 0.1}, y / size);
                 });
    // Cell edges fall on whole pixels at sizes 16 and 32, so pixel centres lie at least half a
    // pixel from an edge and are covered fully or not at all.
    auto plus   = Union({Box(2 * u, 7 * u, 8 * u, 9 * u), Box(4 * u, 5 * u, 6 * u, 11 * u)});
    auto equals = Union({Box(9 * u, 5 * u, 14 * u, 7 * u), Box(9 * u, 9 * u, 14 * u, 11 * u)});
    canvas.Paint(Union({plus, equals}), kWhite);
    return canvas;
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Lowest byte first, as the icon format requires: 40 in 4 bytes becomes 40, 0, 0, 0.
    for (int i = 0; i < bytes; ++i) out.push_back((value >> (8 * i)) & 0xFF);
}

// One icon image: a 32-bit bitmap header, the pixels bottom-up, then the 1-bit mask.
std::vector<uint8_t> IconBitmap(const Canvas& image) {
    const int size = image.Width();
    std::vector<uint8_t> bitmap;
    Put(bitmap, 40, 4);
    Put(bitmap, size, 4);
    // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
    // height.
    Put(bitmap, size * 2, 4);
    Put(bitmap, 1, 2);
    Put(bitmap, 32, 2);
    // The remaining six fields complete the 40 bytes announced at the start.
    for (int i = 0; i < 6; ++i) Put(bitmap, 0, 4);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            std::array<uint8_t, 4> rgba = image.Rgba(x, y);
            // The bitmap stores blue, green, red, alpha.
            bitmap.insert(bitmap.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
        }
    // Mask rows are padded to whole 4-byte units, so both 16 and 32 pixels take 4 bytes.
    const int maskRow = (size + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets 0x20
        // in byte 1.
        for (int x = 0; x < size; ++x)
            if (image.Rgba(x, y)[3] < 128) row[x / 8] |= 0x80 >> (x % 8);
        bitmap.insert(bitmap.end(), row.begin(), row.end());
    }
    return bitmap;
}

void MakeIcon(const std::string& path) {
    const int sizes[] = {32, 16};
    std::vector<std::vector<uint8_t>> images;
    for (int size : sizes) images.push_back(IconBitmap(IconImage(size)));
    std::vector<uint8_t> file;
    // The icon header: a reserved zero, type 1 for an icon, and the number of images.
    Put(file, 0, 2);
    Put(file, 1, 2);
    Put(file, images.size(), 2);
    // Image data begins after the header and one 16-byte entry per image, at 38 for two images.
    // The first image takes 40 + 4096 + 128 = 4264 bytes, so the second begins at 4302.
    uint32_t offset = 6 + 16 * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        // Width and height have one byte each, so sizes must stay below 256. The zeros are the
        // palette size and a reserved byte.
        file.insert(file.end(), {static_cast<uint8_t>(sizes[i]), static_cast<uint8_t>(sizes[i]), 0, 0});
        Put(file, 1, 2);
        Put(file, 32, 2);
        Put(file, images[i].size(), 4);
        Put(file, offset, 4);
        offset += images[i].size();
    }
    // The images must follow in the order of their entries, or the offsets point at the wrong
    // data.
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first in the test so that the file is closed even after a short write.
    if (std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_picture <picture.jpg> <icon.ico>\n");
        return 2;
    }
    try {
        // A failure here skips the icon. Exit code 1 means a file could not be made, 2 a wrong
        // command line.
        MakePicture(argv[1]);
        MakeIcon(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
