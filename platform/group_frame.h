// SPDX-License-Identifier: MIT
#pragma once

// The frame a dialog template draws around a group of controls: an etched
// rectangle with its caption in the dialog's font over the top line. The
// controls it frames are the dialog's children, not its own; it only draws.
//
// It stays a QGroupBox, so the caption is its title and assistive tools see a
// group, but draws itself plainly: the style's frame is a scaled picture that
// costs more at the first paint than the whole frame is worth.

#include <QFont>
#include <QGroupBox>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace talvenik {

class GroupFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupFrame(const QString& caption, QWidget* parent = nullptr);
    ~GroupFrame() override;

    // Where the caption is drawn; the top line leaves it free.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The controls the frame surrounds repaint it wherever they change; the
    // caption is measured again only when its text, font or the frame's size
    // has changed, and drawn only where asked for.
    struct Measured {
        QString title;
        QSize size;
        QFont font;
        QRect caption;
    };
    mutable std::optional<Measured> m_measured;
};

} // namespace talvenik
