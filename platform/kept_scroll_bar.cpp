// SPDX-License-Identifier: MIT
#include "platform/kept_scroll_bar.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace talvenik {

// Answers a scroll bar's paint events from stored pictures. A paint in a known state is copied and
// stopped here; any other goes on to the bar, and a picture is queued to be taken after it. The
// bar is this object's parent, so m_bar outlives the filter's use of it.
KeptScrollBar::KeptScrollBar(QScrollBar* bar) : QObject(bar), m_bar(bar) {
    bar->installEventFilter(this);
    followStyle();
}

void KeptScrollBar::followStyle() {
    // State does not include the style, so pictures drawn by the old one would still match.
    m_pictures.clear();
    m_bar->setAttribute(Qt::WA_OpaquePaintEvent,
                        !m_bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_bar));
}

KeptScrollBar::State KeptScrollBar::state() const {
    return {m_bar->size(),          m_bar->minimum(),           m_bar->maximum(),
            m_bar->value(),         m_bar->sliderPosition(),    m_bar->pageStep(),
            m_bar->isRightToLeft(), m_bar->devicePixelRatioF(), m_bar->palette().cacheKey(),
            m_bar->isEnabled(),     m_bar->isActiveWindow()};
}

bool KeptScrollBar::mayUsePicture() const {
    return m_bar->testAttribute(Qt::WA_OpaquePaintEvent) && !m_bar->underMouse() &&
           !m_bar->hasFocus() && !m_bar->isSliderDown();
}

// The pointer leads into m_pictures and holds only until that vector next changes.
const KeptScrollBar::Picture* KeptScrollBar::pictureFor(const State& state) const {
    const auto found = std::find_if(m_pictures.begin(), m_pictures.end(),
                                    [&](const Picture& p) { return p.state == state; });
    return found == m_pictures.end() ? nullptr : &*found;
}

void KeptScrollBar::takePicture() {
    // This runs from the event loop after the paint, when the mouse may have entered or the state
    // changed, so both are checked again.
    if (!mayUsePicture())
        return;
    const State now = state();
    if (pictureFor(now))
        return;
    if (m_pictures.size() >= kKeptPictures)
        m_pictures.erase(m_pictures.begin());
    m_pictures.push_back({now, m_taker.take(*m_bar)});
}

bool KeptScrollBar::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        followStyle();
        return false;
    }
    // The paint that take() causes passes through here too and must reach the bar.
    if (event->type() != QEvent::Paint || m_taker.isTaking() || !mayUsePicture())
        return false;
    if (const Picture* kept = pictureFor(state())) {
        // The bar is opaque, so its picture copied is what the style would
        // draw; the bar's own paint is not run.
        QPainter painter(m_bar);
        DrawKeptPicture(painter, kept->image);
        return true;
    }
    m_taker.queue(this, [this] { takePicture(); });
    return false;
}

} // namespace talvenik
