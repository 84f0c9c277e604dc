/*
 * Reads a JSON document of named sprites and draws each one on the CPU into premultiplied RGBA8.
 * Every sprite becomes a job: its layers are parsed one at a time into a Layer, which holds a
 * shape, its paint and its bounds, and are painted in list order into a float buffer that is
 * rounded to bytes at the end. Edges come from signed distances, negative inside, so all shapes
 * share one painting routine. Parse helpers report bad input by throwing Problem, which ends that
 * sprite alone; the output list is replaced only when no problem was reported.
 */
#include "engine/render/SpriteRasterizer.h"

#include "engine/core/Background.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/content/JsonReader.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

using nlohmann::json;

// Carries the JSON path beside the message, so the place of the fault can be handed to the reader
// separately. Thrown by the parse helpers and caught per sprite in the drawing job.
struct Problem : std::runtime_error {
    Problem(std::string at, const std::string& what) : std::runtime_error(what), path(std::move(at)) {}
    std::string path;
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class Kind { Rect, Circle, Ring, Sector, Polygon, Star, Line };

// One parsed shape in sprite pixels, y down. Which fields count depends on kind. For rect, circle,
// ring and sector, points holds just the centre and serves the bounds; distanceOf reads center
// instead.
struct Layer {
    Kind kind = Kind::Rect;
    Vec2 center{0};
    Vec2 half{0};       // rect
    float radius = 0;   // rect corner, circle, ring (outer), sector, star (outer)
    float inner = 0;    // star
    float width = 0;    // ring, line
    float rotation = 0; // rect, star: degrees
    float from = 0, to = 360; // ring, sector: degrees clockwise from up
    std::vector<Vec2> points; // polygon, star (built), line
    // paint
    Rgba top, bottom;
    // Sprite rows at which the top and bottom colours are reached; rows beyond them keep the
    // nearer colour.
    float gradientY0 = 0, gradientY1 = 1;
    bool gradient = false;
    bool cut = false;
    float stroke = 0;   // > 0: only a band this wide inside the edge
    // Bounds of the shape without its antialiased rim; paint() adds the margin.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Rgba parseColor(const json& v, const std::string& path) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Steps over digit pairs after the '#': 7 characters give three components and 9 give
            // four, with alpha staying 1 when left out. "#ff8000" becomes 1, 128/255, 0, 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {c[0], c[1], c[2], c[3]};
        }
        throw Problem(path, "colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) throw Problem(path, "colour components must be numbers 0..1");
            // Out-of-range components are clamped, not rejected; only a wrong type or count is an
            // error.
            c[i] = std::clamp(v[i].get<float>(), 0.0f, 1.0f);
        }
        return {c[0], c[1], c[2], c[3]};
    }
    throw Problem(path, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
}

// The fallback covers a missing key only. A key that is present with another type, null included,
// is an error, reported at the key itself; a missing required key is reported at the enclosing
// object.
float number(const json& obj, const char* key, const std::string& path, std::optional<float> fallback = std::nullopt) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (fallback) return *fallback;
        throw Problem(path, std::string("missing \"") + key + "\"");
    }
    if (!it->is_number()) throw Problem(JsonReader::at(path, key), "must be a number");
    return it->get<float>();
}

Vec2 point(const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Problem(path, "a point is [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::vector<Vec2> points(const json& obj, const char* key, const std::string& path, size_t minimum) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) throw Problem(path, std::string("missing \"") + key + "\" (a list of [x, y])");
    std::vector<Vec2> out;
    for (size_t i = 0; i < it->size(); ++i) out.push_back(point((*it)[i], JsonReader::at(JsonReader::at(path, key), i)));
    if (out.size() < minimum)
        throw Problem(JsonReader::at(path, key), "needs at least " + std::to_string(minimum) + " points");
    return out;
}

// With y down, a positive angle turns clockwise on screen: (1, 0) by 90 degrees becomes (0, 1),
// which points down.
Vec2 rotate(Vec2 p, float degrees) {
    const float a = degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Squared, so polygonDistance can compare edges and take a single root at the end. h is the
// nearest position along the segment, clamped to its ends; a segment of zero length falls back to
// the distance to a.
float segmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = pa - ba * h;
    return glm::dot(d, d);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) { return std::sqrt(segmentDistance2(p, a, b)); }

// Signed distance to a closed polygon (negative inside), any winding.
float polygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d2 = std::numeric_limits<float>::max();
    bool inside = false;
    // Starting j at the last point includes the closing edge, so the outline need not repeat its
    // first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d2 = std::min(d2, segmentDistance2(p, v[j], v[i]));
        // Counts the edges crossed by a ray towards +x, each crossing flipping the side, so
        // self-overlapping areas follow the even-odd rule. The first test also rejects horizontal
        // edges, which keeps the division away from zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
}

// Unit vector for an angle clockwise from up: 0 gives (0, -1) and 90 gives (1, 0).
Vec2 direction(float degrees) { return {std::sin(degrees * kDeg2Rad), -std::cos(degrees * kDeg2Rad)}; }

// Signed distance to the wedge of angles [from, to] (clockwise from up) around the origin.
float wedgeDistance(Vec2 p, float from, float to) {
    // A full turn has no edges; the lowest float lets the max() in distanceOf keep the radial
    // distance unchanged.
    if (to - from >= 360.0f) return -std::numeric_limits<float>::max();
    float ang = std::atan2(p.x, -p.y) * kRad2Deg;
    // Brings the angle past from into 0 to 360 whatever the signs, so wedges may cross the top.
    // From 350 to 370, a point at 5 degrees gives -345, then 15, which is within the 20 degree
    // span.
    const float rel = std::fmod(std::fmod(ang - from, 360.0f) + 360.0f, 360.0f);
    const Vec2 a = direction(from), b = direction(to);
    auto rayDist = [&](Vec2 dir) {
        // Points behind the origin are measured to the origin itself, because the wedge's edges
        // are rays and not full lines.
        const float t = std::max(glm::dot(p, dir), 0.0f);
        return glm::length(p - dir * t);
    };
    const float edge = std::min(rayDist(a), rayDist(b));
    return rel <= to - from ? -edge : edge;
}

float distanceOf(const Layer& L, Vec2 p) {
    switch (L.kind) {
    case Kind::Rect: {
        // Turns the point back into the rectangle's own axes, where symmetry leaves one quadrant
        // to solve. With half size (10, 5) and radius 2, a point 12 right of the centre gives q =
        // (4, -3) and a distance of 4 - 2 = 2.
        Vec2 q = rotate(p - L.center, -L.rotation);
        q = glm::abs(q) - (L.half - Vec2(L.radius));
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - L.radius;
    }
    case Kind::Circle: return glm::length(p - L.center) - L.radius;
    case Kind::Ring: {
        // A ring is a band around its middle circle: radius 10 and width 4 give a middle of 8,
        // with distance -2 there and 0 at both 6 and 10.
        const float mid = L.radius - 0.5f * L.width;
        const float d = std::abs(glm::length(p - L.center) - mid) - 0.5f * L.width;
        // The larger of two signed distances is the overlap of both shapes, so the wedge trims the
        // ring.
        return std::max(d, wedgeDistance(p - L.center, L.from, L.to));
    }
    case Kind::Sector:
        return std::max(glm::length(p - L.center) - L.radius, wedgeDistance(p - L.center, L.from, L.to));
    case Kind::Polygon:
    case Kind::Star: return polygonDistance(p, L.points);
    case Kind::Line: {
        float d = std::numeric_limits<float>::max();
        for (size_t i = 0; i + 1 < L.points.size(); ++i) d = std::min(d, segmentDistance(p, L.points[i], L.points[i + 1]));
        return d - 0.5f * L.width;
    }
    }
    return 1e9f;
}

// Turns one JSON layer into a Layer, throwing Problem at the first fault. Each shape branch fills
// its geometry and also points and reach, from which the bounds are built at the end; a new shape
// must set both, or paint() would cut it off.
Layer parseLayer(const json& j, const std::string& path, int height) {
    if (!j.is_object()) throw Problem(path, "a layer is an object with a \"shape\"");
    Layer L;
    const std::string shape = j.value("shape", "");
    float reach = 0; // how far the shape extends beyond its points, for the bounds
    if (shape == "rect") {
        auto it = j.find("rect");
        if (it == j.end() || !it->is_array() || it->size() != 4) throw Problem(JsonReader::at(path, "rect"), "a rect is [x, y, width, height]");
        float r[4];
        for (int i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) throw Problem(JsonReader::at(path, "rect"), "a rect is [x, y, width, height]");
            r[i] = (*it)[i].get<float>();
        }
        L.kind = Kind::Rect;
        L.half = {0.5f * r[2], 0.5f * r[3]};
        L.center = {r[0] + L.half.x, r[1] + L.half.y};
        // The corner radius is limited to the shorter half side, beyond which the inner box in
        // distanceOf would turn negative.
        L.radius = std::clamp(number(j, "radius", path, 0.0f), 0.0f, std::min(L.half.x, L.half.y));
        L.rotation = number(j, "rotation", path, 0.0f);
        // Half the diagonal bounds the rectangle at any rotation.
        reach = glm::length(L.half);
        L.points = {L.center};
    } else if (shape == "circle" || shape == "ring" || shape == "sector") {
        L.kind = shape == "circle" ? Kind::Circle : shape == "ring" ? Kind::Ring : Kind::Sector;
        auto it = j.find("center");
        if (it == j.end()) throw Problem(path, "missing \"center\"");
        L.center = point(*it, JsonReader::at(path, "center"));
        L.radius = number(j, "radius", path);
        if (L.radius <= 0) throw Problem(JsonReader::at(path, "radius"), "must be above 0");
        if (L.kind == Kind::Ring) {
            L.width = number(j, "width", path);
            if (L.width <= 0) throw Problem(JsonReader::at(path, "width"), "must be above 0");
        }
        L.from = number(j, "from", path, 0.0f);
        // Defaults to a full turn from wherever from lies, so giving only from leaves the shape
        // whole.
        L.to = number(j, "to", path, L.from + 360.0f);
        if (L.to < L.from) throw Problem(JsonReader::at(path, "to"), "must not be below \"from\"");
        reach = L.radius;
        L.points = {L.center};
    } else if (shape == "polygon") {
        L.kind = Kind::Polygon;
        L.points = points(j, "points", path, 3);
    } else if (shape == "star") {
        L.kind = Kind::Star;
        auto it = j.find("center");
        if (it == j.end()) throw Problem(path, "missing \"center\"");
        L.center = point(*it, JsonReader::at(path, "center"));
        L.radius = number(j, "radius", path);
        L.inner = number(j, "inner", path, 0.45f * L.radius);
        // For a star this key is a count, not a list; fractions are cut off, so 5.9 means 5.
        const int n = static_cast<int>(number(j, "points", path, 5.0f));
        if (n < 3 || n > 64) throw Problem(JsonReader::at(path, "points"), "a star has 3 to 64 points");
        L.rotation = number(j, "rotation", path, 0.0f);
        // Outer and inner corners alternate, 180 / n degrees apart: with n = 5 the tips lie at 0,
        // 72, 144 degrees and so on, the notches at 36, 108 and so on. The first tip points up
        // when rotation is 0.
        for (int k = 0; k < 2 * n; ++k)
            L.points.push_back(L.center + (k % 2 ? L.inner : L.radius) * direction(L.rotation + 180.0f * k / n));
    } else if (shape == "line") {
        L.kind = Kind::Line;
        L.points = points(j, "points", path, 2);
        L.width = number(j, "width", path);
        if (L.width <= 0) throw Problem(JsonReader::at(path, "width"), "must be above 0");
        reach = 0.5f * L.width;
    } else {
        throw Problem(JsonReader::at(path, "shape"), "unknown shape \"" + shape +
                                           "\" (rect, circle, ring, sector, polygon, star, line)");
    }

    // A gradient wins over a color given beside it; with neither, the layer is opaque white. By
    // default the gradient spans the sprite's full height, not the layer's own extent.
    if (auto it = j.find("gradient"); it != j.end()) {
        if (!it->is_array() || it->size() != 2) throw Problem(JsonReader::at(path, "gradient"), "a gradient is [top colour, bottom colour]");
        L.top = parseColor((*it)[0], JsonReader::at(JsonReader::at(path, "gradient"), 0));
        L.bottom = parseColor((*it)[1], JsonReader::at(JsonReader::at(path, "gradient"), 1));
        L.gradient = true;
        L.gradientY0 = 0;
        L.gradientY1 = static_cast<float>(height);
        if (auto r = j.find("gradientY"); r != j.end()) {
            const Vec2 g = point(*r, JsonReader::at(path, "gradientY"));
            L.gradientY0 = g.x;
            L.gradientY1 = g.y;
        }
    } else if (auto c = j.find("color"); c != j.end()) {
        L.top = L.bottom = parseColor(*c, JsonReader::at(path, "color"));
    }
    const std::string mode = j.value("mode", "over");
    if (mode == "cut") L.cut = true;
    else if (mode != "over") throw Problem(JsonReader::at(path, "mode"), "mode is \"over\" or \"cut\"");
    L.stroke = number(j, "stroke", path, 0.0f);
    if (L.stroke < 0) throw Problem(JsonReader::at(path, "stroke"), "must not be negative");

    // Inverted extremes, so the first point sets all four bounds.
    L.minX = L.minY = std::numeric_limits<float>::max();
    L.maxX = L.maxY = -std::numeric_limits<float>::max();
    for (Vec2 p : L.points) {
        L.minX = std::min(L.minX, p.x - reach);
        L.maxX = std::max(L.maxX, p.x + reach);
        L.minY = std::min(L.minY, p.y - reach);
        L.maxY = std::max(L.maxY, p.y + reach);
    }
    return L;
}

// Every distance above changes by at most the distance moved (max, min and
// abs keep that), so one sample at the middle of a tile tells when the whole
// tile lies beyond the edge's half-pixel band: wholly outside it is skipped,
// wholly inside it is painted at full coverage, without a sample per pixel.
// The result is the same as sampling every pixel.
constexpr int kTile = 8;

// Turns the filled shape into a band just inside its edge when stroke is set. For stroke 4, a
// depth of -1 gives |1| - 2 = -1, still inside, while -5 gives |-3| - 2 = 1, outside the band.
float strokeDistance(const Layer& L, Vec2 p) {
    float d = distanceOf(L, p);
    if (L.stroke > 0) d = std::abs(d + 0.5f * L.stroke) - 0.5f * L.stroke;
    return d;
}

// Blends one layer into the float buffer, which holds premultiplied RGBA. The area is the layer's
// bounds widened by 2 pixels for the soft edge and clamped to the image, so a layer wholly outside
// it runs no loop.
void paint(SpriteImage& img, std::vector<float>& acc, const Layer& L) {
    const int x0 = std::max(0, static_cast<int>(std::floor(L.minX)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(L.minY)) - 2);
    const int x1 = std::min(img.width, static_cast<int>(std::ceil(L.maxX)) + 2);
    const int y1 = std::min(img.height, static_cast<int>(std::ceil(L.maxY)) + 2);
    auto colourAt = [&](float py) {
        Rgba c = L.top;
        if (L.gradient) {
            const float span = L.gradientY1 - L.gradientY0;
            // For a range of 10 to 30, row centre 15 gives t = 0.25. A reversed range flips the
            // gradient, and an empty one uses the top colour throughout.
            const float t = span != 0 ? std::clamp((py - L.gradientY0) / span, 0.0f, 1.0f) : 0.0f;
            c = {L.top.r + (L.bottom.r - L.top.r) * t, L.top.g + (L.bottom.g - L.top.g) * t,
                 L.top.b + (L.bottom.b - L.top.b) * t, L.top.a + (L.bottom.a - L.top.a) * t};
        }
        return c;
    };
    auto put = [&](int x, int y, const Rgba& c, float cov) {
        float* px = &acc[(static_cast<size_t>(y) * img.width + x) * 4];
        if (L.cut) {
            // Scales colour and alpha together, which keeps the buffer premultiplied. A cut erases
            // by coverage alone; the layer's own colour and alpha play no part.
            for (int k = 0; k < 4; ++k) px[k] *= 1.0f - cov;
        } else {
            // Source-over blending: c is straight colour, so it is multiplied by its effective
            // alpha here, while the pixel below is already premultiplied.
            const float a = c.a * cov;
            px[0] = c.r * a + px[0] * (1 - a);
            px[1] = c.g * a + px[1] * (1 - a);
            px[2] = c.b * a + px[2] * (1 - a);
            px[3] = a + px[3] * (1 - a);
        }
    };
    for (int ty = y0; ty < y1; ty += kTile) {
        const int ty1 = std::min(ty + kTile, y1);
        for (int tx = x0; tx < x1; tx += kTile) {
            const int tx1 = std::min(tx + kTile, x1);
            // From the tile's middle to its farthest pixel centre, with room for rounding.
            const float hw = 0.5f * static_cast<float>(tx1 - tx - 1), hh = 0.5f * static_cast<float>(ty1 - ty - 1);
            // For a full 8 by 8 tile, hw and hh are 3.5 and reach is about 4.96, so the tile is
            // skipped from a distance of 5.46 upwards and filled without sampling from -5.46
            // downwards.
            const float reach = std::sqrt(hw * hw + hh * hh) + 0.01f;
            const float dc = strokeDistance(L, {static_cast<float>(tx) + 0.5f + hw, static_cast<float>(ty) + 0.5f + hh});
            if (dc - reach >= 0.5f) continue;
            const bool full = dc + reach <= -0.5f;
            for (int y = ty; y < ty1; ++y) {
                const float py = static_cast<float>(y) + 0.5f;
                const Rgba c = colourAt(py);
                for (int x = tx; x < tx1; ++x) {
                    float cov = 1.0f;
                    if (!full) {
                        // Coverage falls from 1 to 0 across one pixel centred on the edge: a pixel
                        // centre exactly on it gets 0.5, one 0.25 outside gets 0.25.
                        cov = std::clamp(0.5f - strokeDistance(L, {static_cast<float>(x) + 0.5f, py}), 0.0f, 1.0f);
                        if (cov <= 0) continue;
                    }
                    put(x, y, c, cov);
                }
            }
        }
    }
}

// Checks size and border before allocating the buffer, then parses and paints layer by layer, so a
// faulty layer throws after the earlier ones were painted; the partial image is discarded with the
// exception.
SpriteImage parseSprite(const std::string& name, const json& j, const std::string& path) {
    if (!j.is_object()) throw Problem(path, "a sprite is an object with \"size\" and \"layers\"");
    SpriteImage img;
    img.name = name;
    auto size = j.find("size");
    if (size == j.end()) throw Problem(path, "missing \"size\" ([width, height] in pixels)");
    const Vec2 s = point(*size, JsonReader::at(path, "size"));
    img.width = static_cast<int>(s.x);
    img.height = static_cast<int>(s.y);
    if (img.width < 1 || img.height < 1 || img.width > 1024 || img.height > 1024)
        throw Problem(JsonReader::at(path, "size"), "width and height must be 1 to 1024 pixels");
    if (auto b = j.find("border"); b != j.end()) {
        if (b->is_number()) {
            // A single number sets all four sides; fractions are cut off.
            for (int& v : img.border) v = b->get<int>();
        } else if (b->is_array() && b->size() == 4) {
            for (int k = 0; k < 4; ++k) {
                if (!(*b)[k].is_number()) throw Problem(JsonReader::at(path, "border"), "border is a number or [left, top, right, bottom]");
                img.border[k] = (*b)[k].get<int>();
            }
        } else {
            throw Problem(JsonReader::at(path, "border"), "border is a number or [left, top, right, bottom]");
        }
        // Opposite borders may add up to exactly the full width or height, leaving no stretchable
        // middle.
        if (img.border[0] < 0 || img.border[1] < 0 || img.border[2] < 0 || img.border[3] < 0 ||
            img.border[0] + img.border[2] > img.width || img.border[1] + img.border[3] > img.height)
            throw Problem(JsonReader::at(path, "border"), "borders must be positive and fit inside the sprite");
    }
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array()) throw Problem(path, "missing \"layers\" (a list of shapes)");
    // Starts fully transparent. Later layers paint over earlier ones, and a cut affects only what
    // was painted before it.
    std::vector<float> acc(static_cast<size_t>(img.width) * img.height * 4, 0.0f);
    for (size_t i = 0; i < layers->size(); ++i) {
        const std::string lp = JsonReader::at(JsonReader::at(path, "layers"), i);
        paint(img, acc, parseLayer((*layers)[i], lp, img.height));
    }
    img.rgba.resize(acc.size());
    // Rounding happens once, after the last layer, so errors do not build up from layer to layer.
    for (size_t k = 0; k < acc.size(); ++k)
        img.rgba[k] = static_cast<uint8_t>(std::lround(std::clamp(acc[k], 0.0f, 1.0f) * 255.0f));
    return img;
}

} // namespace

// Reports only the first problem as text; the overload below collects them all. On failure out
// keeps its previous content.
bool SpriteRasterizer::rasterize(const std::string& text, const std::string& fileName, std::vector<SpriteImage>& out,
                                 std::string& error) {
    ContentProblems problems;
    if (rasterize(text, fileName, out, problems)) return true;
    error = problems.empty() ? fileName + ": cannot be read" : problems.front().text();
    return false;
}

bool SpriteRasterizer::rasterize(const std::string& text, const std::string& fileName, std::vector<SpriteImage>& out,
                                 ContentProblems& problems) {
    json doc;
    JsonReader reader(fileName, problems);
    if (!reader.parse(text, doc)) return false;
    // Each sprite is read on its own, so every broken one is reported.
    auto sprites = doc.find("sprites");
    if (!doc.is_object() || sprites == doc.end() || !sprites->is_object()) {
        reader.problem("", "expected an object with \"sprites\": {name: sprite, ...}");
        return false;
    }
    // Sprites are independent: drawn on a few threads, reported in file order.
    struct Job {
        const std::string* name;
        const json* value;
        SpriteImage image;
        std::optional<Problem> problem;
    };
    std::vector<Job> jobs;
    // Jobs point into doc, which must outlive the threads and stay unmodified. The list is
    // complete before any thread starts, so its elements do not move while being drawn.
    for (auto it = sprites->begin(); it != sprites->end(); ++it) jobs.push_back(Job{&it.key(), &it.value(), {}, {}});
    auto draw = [](Job& job) {
        const std::string path = JsonReader::at("/sprites", *job.name);
        try {
            if (job.name->empty()) throw Problem("/sprites", "a sprite needs a name");
            job.image = parseSprite(*job.name, *job.value, path);
        } catch (const Problem& p) {
            // Faults are stored in the job because an exception leaving a thread's function would
            // end the program, and so that the reader is used from the calling thread only.
            job.problem = p;
        } catch (const std::exception& e) {
            job.problem = Problem(path, e.what());
        }
    };
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // fetch_add hands each index to exactly one thread, so jobs need no lock.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) draw(jobs[i]);
    };
    const unsigned helpers = workerCount(4);
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works too: with 4 helpers and 2 jobs, one
    // extra thread starts.
    for (unsigned t = 1; t < helpers && t < jobs.size(); ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    std::vector<SpriteImage> result;
    result.reserve(jobs.size());
    // Gathered after the join in job order, so neither the images nor the messages depend on
    // thread timing.
    for (Job& job : jobs) {
        if (job.problem) reader.problem(job.problem->path, job.problem->what());
        else result.push_back(std::move(job.image));
    }
    if (!reader.ok()) return false;
    out = std::move(result);
    return true;
}

bool SpriteRasterizer::load(const std::string& file, std::vector<SpriteImage>& out, std::string& error) {
    std::string text;
    // readFile returns the reason for a failure, or an empty string when the text was read.
    if (std::string why = JsonReader::readFile(file, text); !why.empty()) {
        error = file + ": " + why;
        return false;
    }
    return rasterize(text, file, out, error);
}

} // namespace engine
