// SPDX-License-Identifier: MIT
#include "host/qt/backend/qt_pictures.h"

#include <memory>
#include <utility>

#include <QImageReader>

#include "host/qt/backend/checked_picture_file.h"

namespace host::qt {

Picture PictureFromImage(QImage image, std::string source) {
    Picture picture;
    if (image.isNull()) return picture;
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    picture.widthPixels = image.width();
    picture.heightPixels = image.height();
    picture.source = std::move(source);
    picture.native = std::make_shared<const NativeImage>(NativeImage{std::move(image)});
    return picture;
}

// The name is simply appended: "door" becomes ":/pictures/door".
QString PictureShelf::ResourceOf(std::string_view name) {
    return QString::fromLatin1(kResourceFolder) + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

Picture PictureShelf::Design(std::string_view name, std::string* error) {
    if (auto found = read_.find(name); found != read_.end()) return found->second;
    const QString resource = ResourceOf(name);
    // The design's pictures are BMP files, which Qt reads itself: naming the
    // format keeps it from loading every image plugin to ask which can.
    QImageReader reader(resource, "bmp");
    reader.setAutoDetectImageFormat(false);
    Picture picture = PictureFromImage(reader.read(), resource.toStdString());
    // Not kept when it failed: an empty shelf slot would hide the fault.
    if (picture.IsEmpty()) {
        if (error) *error = "no resource " + resource.toStdString();
        return picture;
    }
    read_.emplace(std::string(name), picture);
    return picture;
}

Picture PictureShelf::FromFile(const std::string& path, std::string* error) {
    return PictureFromImage(ReadCheckedPicture(path, error), path);
}

}  // namespace host::qt
