#include "platform/Controls.h"

#include "platform/internal/QtAccess.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(TImage* image)
        : m_image(image)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TPicture* picture = m_image->Picture();
        if (picture->Empty())
            return;
        const QImage& image = ImageOf(*picture->Bitmap());
        if (image.isNull())
            return;
        QPainter painter(this);
        // The picture's pixels are logical pixels: on a screen of two device
        // pixels a pixel each is a 2 x 2 block, never smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPoint(0, 0), image);
    }

private:
    TImage* m_image;
};

} // namespace

TImage::TImage(TComponent* Owner)
    : TControl(Owner)
    , m_picture(std::make_unique<TPicture>())
{
    auto* widget = new ImageWidget(this);
    SetWidget(widget);
    m_picture->SetOnChange([widget] { widget->update(); });
    // It shows its picture cut at its own size, so a load keeps no more.
    m_picture->SetKeptSize([this] { return TSize { Width(), Height() }; });
}

TImage::~TImage()
{
    // The widget paints from the picture: it goes first.
    DestroyComponents();
    SetParent(nullptr);
}

TCanvas* TImage::Canvas()
{
    if (m_picture->Empty())
        m_picture->Bitmap()->SetSize(Width(), Height());
    return m_picture->Bitmap()->Canvas();
}
