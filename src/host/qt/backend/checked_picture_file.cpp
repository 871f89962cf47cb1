// SPDX-License-Identifier: MIT
#include "host/qt/backend/checked_picture_file.h"

#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "host/bmp_check.h"
#include "host/picture_file.h"
#include "host/qt/messages/image_reader_quiet.h"

namespace host::qt {

QImage ReadCheckedPicture(const std::string& path, std::string* error) {
    std::vector<unsigned char> bytes;
    BmpFacts facts;
    if (!ReadPictureFile(path, &bytes, error)) return {};
    if (!CheckBmp(bytes.data(), bytes.size(), &facts, error)) return {};

    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    if (facts.compression == 1 || facts.compression == 2) {
        // Run-length data may skip pixels (a jump, a row or the picture
        // ended early). Qt's reader leaves those as the fresh allocation
        // held, so it is handed an image of its own size and format
        // already cleared to the first colour, which it then reuses.
        image = QImage(facts.width, facts.height, QImage::Format_Indexed8);
        image.fill(0);
    }
    QString said;
    {
        ImageReaderQuiet quiet;
        QImageReader reader(&buffer, "bmp");
        // Only Qt's own BMP reader: asked to guess, Qt would load every
        // image format plugin on the machine to ask each whether it can.
        reader.setAutoDetectImageFormat(false);
        if (!reader.read(&image)) image = QImage();
        said = quiet.Said();
        if (image.isNull() && said.isEmpty()) said = reader.errorString();
    }
    if (image.isNull()) {
        if (error)
            *error = "not a readable BMP picture" + (said.isEmpty() ? std::string() : " (" + said.toStdString() + ")");
        return {};
    }
    if (image.width() != facts.width || image.height() != facts.height) {
        if (error) *error = "not a readable BMP picture (it decoded to another size than its header gives)";
        return {};
    }
    return image;
}

}  // namespace host::qt
