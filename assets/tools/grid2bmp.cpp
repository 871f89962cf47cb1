// SPDX-License-Identifier: MIT
// grid2bmp: turns one of the game's picture grids into an uncompressed
// Windows BMP file.
//
//   grid2bmp picture.grid picture.bmp
//
// A grid is plain text: a header, then one character per pixel.
//
//   # comment lines start with '#'
//   size 69 110                  width and height in pixels
//   depth 8                      8: a 256-entry palette; 24: BGR pixels
//   colour . 4 4 4   # a note    a palette letter and its red, green, blue
//   colour W 255 255 255
//   pixels                       the rows follow, top row first
//   ....WW....
//
// Every row must be exactly as wide as the picture, there must be exactly as
// many rows as its height, every character must be a palette letter, and no
// letter or colour may be listed twice. An 8-bit picture's palette lists its
// colours in the order of the colour lines, padded with black to 256 entries. Anything wrong stops the tool with one
// line on stderr naming the file and the line, and no output is written.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch
constexpr int kMaxSide = 4096;

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct Grid {
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<Colour> palette;
    std::vector<std::uint8_t> pixels;  // palette indices, top row first
};

// A fault in the grid, at a line of it (0 for the file as a whole).
struct Fault {
    int line = 0;
    std::string message;
};

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

std::optional<int> Number(const std::string& token, int low, int high) {
    if (token.empty() || token.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

std::optional<Fault> ReadGrid(std::istream& in, Grid& grid) {
    std::array<int, 128> indexOf{};
    indexOf.fill(-1);
    std::string text;
    int line = 0;
    bool sawSize = false;
    auto next = [&]() -> bool {
        if (!std::getline(in, text)) return false;
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return true;
    };

    // The header, up to the line "pixels".
    for (;;) {
        if (!next()) return Fault{line, "the header never reaches a 'pixels' line"};
        const auto tokens = Tokens(text);
        if (tokens.empty() || tokens[0][0] == '#') continue;
        const std::string& word = tokens[0];
        if (word == "size") {
            if (sawSize) return Fault{line, "a second 'size' line"};
            if (tokens.size() != 3) return Fault{line, "'size' wants a width and a height"};
            const auto w = Number(tokens[1], 1, kMaxSide);
            const auto h = Number(tokens[2], 1, kMaxSide);
            if (!w || !h)
                return Fault{line, "width and height must be whole numbers from 1 to " + std::to_string(kMaxSide)};
            grid.width = *w;
            grid.height = *h;
            sawSize = true;
        } else if (word == "depth") {
            if (grid.depth != 0) return Fault{line, "a second 'depth' line"};
            if (tokens.size() != 2 || (tokens[1] != "8" && tokens[1] != "24"))
                return Fault{line, "'depth' must be 8 (palette) or 24 (true colour)"};
            grid.depth = tokens[1] == "8" ? 8 : 24;
        } else if (word == "colour") {
            if (tokens.size() < 5 || (tokens.size() > 5 && tokens[5][0] != '#'))
                return Fault{line, "'colour' wants a letter, red, green and blue, then at most a # note"};
            const std::string& letter = tokens[1];
            if (letter.size() != 1 || letter[0] < '!' || letter[0] > '~')
                return Fault{line, "a palette letter is one visible ASCII character, not '" + letter + "'"};
            const auto r = Number(tokens[2], 0, 255);
            const auto g = Number(tokens[3], 0, 255);
            const auto b = Number(tokens[4], 0, 255);
            if (!r || !g || !b) return Fault{line, "red, green and blue must be whole numbers from 0 to 255"};
            const auto slot = static_cast<unsigned char>(letter[0]);
            if (indexOf[slot] >= 0) return Fault{line, "the letter '" + letter + "' is already in the palette"};
            const Colour colour{static_cast<std::uint8_t>(*r), static_cast<std::uint8_t>(*g),
                                static_cast<std::uint8_t>(*b)};
            for (const Colour& known : grid.palette)
                if (known.red == colour.red && known.green == colour.green && known.blue == colour.blue)
                    return Fault{line, "the colour of '" + letter + "' is already in the palette"};
            indexOf[slot] = static_cast<int>(grid.palette.size());
            grid.palette.push_back(colour);
        } else if (word == "pixels") {
            if (tokens.size() != 1) return Fault{line, "'pixels' stands alone on its line"};
            break;
        } else {
            return Fault{line, "unknown header line '" + word + "'"};
        }
    }
    if (!sawSize) return Fault{line, "no 'size' line before the pixels"};
    if (grid.depth == 0) return Fault{line, "no 'depth' line before the pixels"};
    if (grid.palette.empty()) return Fault{line, "no 'colour' lines before the pixels"};
    if (grid.depth == 8 && grid.palette.size() > 256)
        return Fault{line,
                     "an 8-bit picture has at most 256 colours, this one lists " + std::to_string(grid.palette.size())};

    // The rows, exactly as many as the height, each exactly as wide as the width.
    grid.pixels.reserve(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
    for (int row = 0; row < grid.height; ++row) {
        if (!next())
            return Fault{line + 1, "the picture ends after " + std::to_string(row) + " of " +
                                       std::to_string(grid.height) + " rows"};
        if (static_cast<int>(text.size()) != grid.width)
            return Fault{line, "row " + std::to_string(row) + " is " + std::to_string(text.size()) +
                                   " pixels wide, the picture is " + std::to_string(grid.width)};
        for (std::size_t column = 0; column < text.size(); ++column) {
            const auto c = static_cast<unsigned char>(text[column]);
            const int index = c < indexOf.size() ? indexOf[c] : -1;
            if (index < 0)
                return Fault{line, "row " + std::to_string(row) + ", column " + std::to_string(column) + ": '" +
                                       std::string(1, text[column]) + "' is not a palette letter"};
            grid.pixels.push_back(static_cast<std::uint8_t>(index));
        }
    }
    while (next())
        if (!IsBlank(text)) return Fault{line, "more rows than the picture's height of " + std::to_string(grid.height)};
    return std::nullopt;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// BITMAPFILEHEADER, BITMAPINFOHEADER, the palette if any, then the rows from
// the bottom up, each padded to a multiple of four bytes.
std::vector<std::uint8_t> EncodeBmp(const Grid& grid) {
    const std::uint32_t bytesPerPixel = grid.depth / 8;
    const std::uint32_t stride = (grid.width * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * grid.height;
    const std::uint32_t paletteSize = grid.depth == 8 ? 256 * 4 : 0;
    const std::uint32_t offset = 14 + 40 + paletteSize;

    std::vector<std::uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);

    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(grid.width));
    Put32(out, static_cast<std::uint32_t>(grid.height));  // positive: bottom-up
    Put16(out, 1);                                        // planes
    Put16(out, static_cast<std::uint16_t>(grid.depth));
    Put32(out, 0);  // BI_RGB, uncompressed
    Put32(out, imageSize);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, grid.depth == 8 ? 256 : 0);  // colours in the palette
    Put32(out, 0);                          // all of them matter

    if (grid.depth == 8) {
        for (std::size_t i = 0; i < 256; ++i) {
            const Colour c = i < grid.palette.size() ? grid.palette[i] : Colour{};
            out.push_back(c.blue);
            out.push_back(c.green);
            out.push_back(c.red);
            out.push_back(0);
        }
    }
    for (int row = grid.height - 1; row >= 0; --row) {
        const std::size_t start = out.size();
        for (int column = 0; column < grid.width; ++column) {
            const std::uint8_t index = grid.pixels[static_cast<std::size_t>(row) * grid.width + column];
            if (grid.depth == 8) {
                out.push_back(index);
            } else {
                const Colour& c = grid.palette[index];
                out.push_back(c.blue);
                out.push_back(c.green);
                out.push_back(c.red);
            }
        }
        while (out.size() - start < stride) out.push_back(0);
    }
    return out;
}

int Fail(const std::string& where, const std::string& message) {
    std::cerr << where << ": error: " << message << '\n';
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: grid2bmp picture.grid picture.bmp\n";
        return 2;
    }
    const std::string gridPath = argv[1];
    const std::string bmpPath = argv[2];

    std::ifstream in(gridPath, std::ios::binary);
    if (!in) return Fail(gridPath, "cannot be read");
    Grid grid;
    if (const auto fault = ReadGrid(in, grid))
        return Fail(gridPath + ":" + std::to_string(fault->line), fault->message);
    if (in.bad()) return Fail(gridPath, "reading stopped part way");

    // Written beside the target and renamed into place, so that a failed run
    // never leaves a half-written picture that looks up to date.
    const std::vector<std::uint8_t> bytes = EncodeBmp(grid);
    const std::string partial = bmpPath + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            return Fail(bmpPath, "cannot be written");
        }
    }
    if (std::rename(partial.c_str(), bmpPath.c_str()) != 0) {
        std::remove(partial.c_str());
        return Fail(bmpPath, "cannot be put in place");
    }
    return EXIT_SUCCESS;
}
