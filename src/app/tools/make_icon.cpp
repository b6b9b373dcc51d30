// Paints the application icon into a PNG at build time, so the program
// embeds a plain image and the drawing lives in one place (AppIconPainter).
//   make_icon OUTPUT.png [SIZE]

#include "app/AppIconPainter.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    const int size = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : kestrune::app::kIconSize;
    if (size <= 0) {
        std::fprintf(stderr, "bad size\n");
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        kestrune::app::paintKestruneIcon(painter, size);
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
