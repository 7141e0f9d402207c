#pragma once
// THugePagePaintBuffer: the chart view's paint buffers.

#include <qcustomplot.h>

#include <cstddef>

// A paint buffer of the plot in memory that the system is asked to back with huge pages. The
// plot draws its layers into buffers of the widget's size, made anew whenever that size
// changes; the toolkit's own buffers take fresh small pages, each of which costs a fault on first
// touch, and on a virtual machine the faults of a window grown to full screen took longer than
// the drawing itself.
class THugePagePaintBuffer : public QCPAbstractPaintBuffer {
 public:
  THugePagePaintBuffer(const QSize& size, double devicePixelRatio)
      : QCPAbstractPaintBuffer(size, devicePixelRatio) {
    THugePagePaintBuffer::reallocateBuffer();
  }
  ~THugePagePaintBuffer() override { release(); }

  QCPPainter* startPainting() override {
    allocate();
    return new QCPPainter(&m_image);
  }
  void draw(QCPPainter* painter) const override {
    if (painter && painter->isActive() && !m_image.isNull()) painter->drawImage(0, 0, m_image);
  }
  void clear(const QColor& color) override {
    allocate();
    m_image.fill(color);
  }

 protected:
  // The memory is taken when the buffer is first painted at its new size: while a window
  // settles its layout the plot is resized several times before it draws at all.
  void reallocateBuffer() override;

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;

  void allocate();
  void release();

  uchar* m_memory = nullptr;
  std::size_t m_bytes = 0;
  QImage m_image;
};
