// SPDX-License-Identifier: MIT
#include "host/qt/qt_pictures.h"

#include <memory>
#include <utility>

#include <QFile>
#include <QImageReader>

#include "host/qt/file_by_bytes.h"

namespace host::qt {

// Design and FromFile both finish here. A null image comes out as an empty Picture, which Design
// relies on to tell that a resource did not load.
Picture PictureFromImage(QImage image, std::string source) {
    Picture picture;
    if (image.isNull()) return picture;
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    picture.widthPixels = image.width();
    picture.heightPixels = image.height();
    picture.source = std::move(source);
    // The size is taken above because this move leaves `image` null, with a width and height of 0.
    picture.native = std::make_shared<const QImage>(std::move(image));
    return picture;
}

const char* PictureShelf::ResourceOf(DesignPicture which) {
    switch (which) {
    case DesignPicture::Man: return ":/pictures/man.bmp";
    case DesignPicture::ClosedBin: return ":/pictures/closed_bin.bmp";
    case DesignPicture::OpenBin: return ":/pictures/open_bin.bmp";
    case DesignPicture::None: break;
    }
    return "";
}

Picture PictureShelf::Design(DesignPicture which) {
    if (which == DesignPicture::None) return {};
    if (auto found = read_.find(which); found != read_.end()) return found->second;
    const char* resource = ResourceOf(which);
    // A missing resource gives a null QImage and so an empty picture; as that is not stored, the
    // next call tries the resource again.
    Picture picture = PictureFromImage(QImage(QString::fromLatin1(resource)), resource);
    // Not kept when it failed: an empty shelf slot would hide the fault.
    if (!picture.IsEmpty()) read_.emplace(which, picture);
    return picture;
}

Picture PictureShelf::FromFile(const std::string& path, std::string* error) {
    QFile file;
    if (!OpenRegularFile(path, file, error)) return {};
    // Reading from the open file rather than by name keeps paths that are not valid UTF-8 working;
    // `file` must outlive the reader.
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = "not a readable bitmap";
        return {};
    }
    return PictureFromImage(std::move(image), path);
}

}  // namespace host::qt
