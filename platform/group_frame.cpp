// SPDX-License-Identifier: MIT
#include "platform/group_frame.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace talvenik {
namespace {

constexpr int kCaptionGap = 2; // between the line and the caption, each side

} // namespace

GroupFrame::GroupFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    // A frame takes no clicks; they belong to the window behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

GroupFrame::~GroupFrame() = default;

QRect GroupFrame::captionRect() const {
    if (m_measured && m_measured->title == title() && m_measured->size == size() &&
        m_measured->font == font())
        return m_measured->caption;
    QRect caption;
    if (!title().isEmpty()) {
        const QFontMetrics metrics(font());
        const int left = metrics.averageCharWidth() + kCaptionGap;
        const int width = metrics.size(Qt::TextShowMnemonic, title()).width();
        caption = QRect(left, 0, width, metrics.height()).intersected(rect().adjusted(0, 0, -2, 0));
    }
    m_measured = Measured{title(), size(), font(), caption};
    return caption;
}

void GroupFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect caption = captionRect();
    // The top line runs through the middle of the caption's height.
    const int top = QFontMetrics(font()).height() / 2;
    const QRect frame(0, top, width() - 1, height() - top - 1);

    if (!caption.isEmpty())
        painter.setClipRegion(
            QRegion(rect()).subtracted(caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0)));
    // Etched: a light line under and right of each dark one.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (caption.isEmpty() || !event->rect().intersects(caption))
        return;

    painter.setClipping(false);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title());
}

} // namespace talvenik
