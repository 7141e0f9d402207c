#include "charts/paintbuffer.h"

#include <new>

#include "core/base/largearray.h"

void THugePagePaintBuffer::reallocateBuffer() {
  setInvalidated();
  release();
}

void THugePagePaintBuffer::allocate() {
  if (m_memory) return;
  const QSize pixels = (QSizeF(mSize) * mDevicePixelRatio).toSize();
  if (pixels.isEmpty()) return;
  const qsizetype stride = qsizetype{4} * pixels.width();
  // Whole huge pages, aligned to one, so that the advice covers every byte.
  m_bytes = (static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels.height()) +
             kHugePage - 1) &
            ~(kHugePage - 1);
  m_memory = static_cast<uchar*>(::operator new (m_bytes, std::align_val_t{kHugePage}));
  statorium::adviseHugePages(m_memory, m_bytes);
  m_image = QImage(m_memory, pixels.width(), pixels.height(), stride,
                   QImage::Format_ARGB32_Premultiplied);
  m_image.setDevicePixelRatio(mDevicePixelRatio);
}

void THugePagePaintBuffer::release() {
  m_image = QImage();  // the image goes before the memory it paints into
  if (m_memory) ::operator delete (m_memory, m_bytes, std::align_val_t{kHugePage});
  m_memory = nullptr;
  m_bytes = 0;
}
