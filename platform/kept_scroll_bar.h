// SPDX-License-Identifier: MIT
#pragma once

// Looks after a read-only list's scroll bar, whose range changes with the
// length of each text the list shows and comes back with it.
//
// The bar paints all of itself, so a new range repaints the bar alone, not
// first the list's frame, the frame round the list and the window behind
// it; bars that the style lays over the text (transient ones) let it show
// through and are left to paint over what is behind them. And an opaque bar
// keeps the pictures of the last states it was painted in (size, range,
// position, colours) and copies one when the bar comes back to that state,
// instead of the style drawing it again; not while the mouse is over the
// bar, the bar has the keyboard or its handle is held, where the style
// shows more than that state.

#include "platform/kept_picture.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <cstddef>
#include <vector>

class QScrollBar;

namespace talvenik {

class KeptScrollBar : public QObject {
public:
    // Pictures kept, the one painted longest ago going first.
    static constexpr std::size_t kKeptPictures = 16;

    // Lives as long as the bar.
    explicit KeptScrollBar(QScrollBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State {
        QSize size;
        int minimum = 0, maximum = 0, value = 0, position = 0, pageStep = 0;
        bool rightToLeft = false;
        qreal ratio = 1;
        qint64 palette = 0;
        bool enabled = true;
        bool active = false; // the window's: the palette's active or inactive colours
        friend bool operator==(const State&, const State&) = default;
    };
    struct Picture {
        State state;
        QImage image;
    };

    void followStyle();
    State state() const;
    bool mayUsePicture() const;
    const Picture* pictureFor(const State& state) const;
    void takePicture();

    QScrollBar* m_bar;
    PictureTaker m_taker;
    std::vector<Picture> m_pictures; // the most recently painted last
};

} // namespace talvenik
