// SPDX-License-Identifier: MIT
#pragma once
// The one check the screen tests make of an area: that it shows nothing but
// the colours they name.
#include <initializer_list>

#include <QImage>
#include <QRect>

namespace testing {

// True when every pixel of `area` is one of `allowed`; `countOfLast`, when
// given, gets how many of them are the last colour named.
inline bool OnlyColours(const QImage& image, QRect area, std::initializer_list<QRgb> allowed,
                        int* countOfLast = nullptr) {
    if (countOfLast) *countOfLast = 0;
    const QRgb last = *(allowed.end() - 1);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            bool known = false;
            for (QRgb c : allowed) known = known || pixel == c;
            if (!known) return false;
            if (countOfLast && pixel == last) ++*countOfLast;
        }
    return true;
}

inline bool OnlyColour(const QImage& image, QRect area, QRgb colour) { return OnlyColours(image, area, {colour}); }

}  // namespace testing
