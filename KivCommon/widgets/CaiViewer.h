#ifndef CSTMFORM_CAIVIEWER_H
#define CSTMFORM_CAIVIEWER_H

#include <QImage>
#include <QPoint>
#include <QVector>
#include <QWidget>

#include <memory>

namespace TalirLayer {
class T2ImageData;
}

namespace CstmForm {

// The zoomable, pannable image of the CAI viewer window: one three-channel
// image (16-bit or float samples, kept as loaded) rendered through the
// buffer's display ranges into a widget-sized picture. The user drags the
// image with the left button and zooms with the wheel about the cursor; the
// view reports the image pixel under the cursor and the magnification.
class CaiViewer : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(CaiViewer)

public:
    explicit CaiViewer(QWidget *parent = nullptr);
    ~CaiViewer() override;

    // Load width x height samples per channel, row after row. False, with
    // the previous image kept, unless every vector holds exactly width x
    // height samples and the buffer can be made. 16-bit rows are stored
    // mirrored (column x takes sample width - 1 - x of its row).
    bool LoadData_short(int width, int height, QVector<short> &red, QVector<short> &green, QVector<short> &blue);
    bool LoadData_float(int width, int height, QVector<float> &red, QVector<float> &green, QVector<float> &blue);

    int GetImageWidth() const;
    int GetImageHeight() const;

    // The stored samples of image pixel (x, y); false without an image, for
    // a pixel off the image or for an image of the other sample type. The
    // unsigned form gives the 16-bit pattern, the signed form the value.
    bool getPixelValue(int x, int y, unsigned short &red, unsigned short &green, unsigned short &blue) const;
    bool getPixelValue(int x, int y, short &red, short &green, short &blue) const;
    bool getPixelValue(int x, int y, float &red, float &green, float &blue) const;

    // Display ranges of red, green and blue; the next PreviewImage shows them.
    void setDispMinMax(double rMin, double rMax, double gMin, double gMax, double bMin, double bMax);

    // Re-renders the visible part; recreate first makes a new display
    // buffer of the widget's size.
    void PreviewImage(bool recreate);
    // Zooms by factor about the widget point p (while an image is loaded).
    void Scale(QPoint p, double factor);
    // Sets the scale within 0.01 to 100; a zoom-out that would make the
    // image smaller than half the view in either direction changes nothing.
    void SetScale(double s);

    // The image pixel under a widget point (it may lie off the image) and
    // whether a point is on the image.
    QPoint imagePixelAt(QPoint widgetPoint) const;
    bool isOnImage(QPoint pixel) const;

    double scale() const { return m_scale; }
    double offsetX() const { return m_offsetX; }
    double offsetY() const { return m_offsetY; }
    const QImage &displayImage() const { return m_display; }

signals:
    void CursorPosChanged(int x, int y);
    void DispMagChanged(double scale);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename T>
    bool load(int width, int height, const QVector<T> &red, const QVector<T> &green, const QVector<T> &blue,
              bool mirrored);
    template <typename T, typename Out>
    bool samples(int x, int y, int type, Out &red, Out &green, Out &blue) const;

    std::unique_ptr<TalirLayer::T2ImageData> m_image;
    QImage m_display;
    bool m_dragging = false;
    QPoint m_lastPos;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_scale = 1.0;
    double m_minScale = 0.01;
    double m_maxScale = 100.0;
};

} // namespace CstmForm

#endif // CSTMFORM_CAIVIEWER_H
