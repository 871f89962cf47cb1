// SPDX-License-Identifier: MIT
// make_icon: the game's icon, drawn from the man's picture as the build made
// it, for the desktop's icon theme.
//
//   make_icon man.bmp SIZE icon.png    a SIZE x SIZE PNG
//   make_icon man.bmp svg icon.svg     the scalable icon: one rectangle per run of pixels
//
// The picture's background (the colour of its top-left pixel) turns
// transparent, the man is cut out to his own extent and centred on a square.
// Every pixel of the icon is one pixel of the picture, never a blend: at
// sizes the square fits into whole times it is drawn in whole blocks, at
// smaller sizes each icon pixel takes the picture pixel under its centre.
// Pixel art stays sharp in a dock this way instead of blurring.
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "make_icon: %s\n", qPrintable(message));
    return 1;
}

// The man alone on a transparent square as wide as his larger extent.
QImage CutOut(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = source.pixel(0, 0);
    QRect extent;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) != background) extent |= QRect(x, y, 1, 1);
    if (extent.isEmpty()) return {};
    const int side = std::max(extent.width(), extent.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const QPoint offset((side - extent.width()) / 2, (side - extent.height()) / 2);
    for (int y = 0; y < extent.height(); ++y)
        for (int x = 0; x < extent.width(); ++x) {
            const QRgb c = source.pixel(extent.x() + x, extent.y() + y);
            if (c != background) square.setPixel(offset.x() + x, offset.y() + y, c);
        }
    return square;
}

QImage Scaled(const QImage& square, int size) {
    const int side = square.width();
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    if (size >= side) {
        const int block = size / side;
        const int margin = (size - block * side) / 2;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int sx = (x - margin) / block, sy = (y - margin) / block;
                if (x >= margin && y >= margin && sx < side && sy < side) icon.setPixel(x, y, square.pixel(sx, sy));
            }
        return icon;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.setPixel(x, y, square.pixel((2 * x + 1) * side / (2 * size), (2 * y + 1) * side / (2 * size)));
    return icon;
}

bool WriteSvg(const QImage& square, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    const int side = square.width();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side << "\" viewBox=\"0 0 "
        << side << ' ' << side << "\" shape-rendering=\"crispEdges\">\n"
        << "<title>Tumblewick</title>\n";
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side;) {
            const QRgb c = square.pixel(x, y);
            int run = 1;
            while (x + run < side && square.pixel(x + run, y) == c) ++run;
            if (qAlpha(c) != 0)
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
                    << QColor(c).name() << "\"/>\n";
            x += run;
        }
    }
    out << "</svg>\n";
    out.flush();
    return file.error() == QFile::NoError;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) return Fail(QStringLiteral("usage: make_icon man.bmp SIZE|svg OUT"));
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString outPath = QString::fromLocal8Bit(argv[3]);
    const QImage picture(in);
    if (picture.isNull()) return Fail(QStringLiteral("cannot read the picture ") + in);
    const QImage square = CutOut(picture);
    if (square.isNull()) return Fail(in + QStringLiteral(" is all background"));

    if (kind == QStringLiteral("svg")) {
        if (!WriteSvg(square, outPath)) return Fail(QStringLiteral("cannot write ") + outPath);
        return 0;
    }
    bool ok = false;
    const int size = kind.toInt(&ok);
    if (!ok || size < 1 || size > 1024)
        return Fail(QStringLiteral("the size is a whole number from 1 to 1024, not ") + kind);
    if (!Scaled(square, size).save(outPath, "PNG")) return Fail(QStringLiteral("cannot write ") + outPath);
    return 0;
}
