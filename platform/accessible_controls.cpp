// SPDX-License-Identifier: MIT
#include "platform/accessible_controls.h"

#include "platform/static_text.h"
#include "platform/track_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace talvenik {
namespace {

// A static text: a label, or a link. A captioned one reads as its caption,
// with its reading as the description and its text as the value.
class StaticTextAccessible : public QAccessibleWidget {
public:
    // The role passed here is fixed at construction; role() asks the label again on every query,
    // so a label that becomes a link later is still reported correctly.
    explicit StaticTextAccessible(StaticText* label)
        : QAccessibleWidget(label, label->isLink() ? QAccessible::Link : QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return label()->isLink() ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        const StaticText* l = label();
        const bool captioned = !l->accessibleCaption().isEmpty();
        switch (t) {
        case QAccessible::Name:
            if (captioned)
                return l->accessibleCaption();
            // Without a caption, a name set on the widget wins over the displayed text, which is
            // the last resort.
            if (!l->accessibleName().isEmpty())
                return l->accessibleName();
            return l->accessibleText();
        case QAccessible::Description:
            return captioned ? l->accessibleReading() : QAccessibleWidget::text(t);
        case QAccessible::Value:
            // An uncaptioned label with no accessible name already gives its text as the name, so
            // an empty value keeps it from being reported twice.
            return captioned ? l->accessibleText() : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (label()->isLink())
            s.linked = true;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Put ahead of the inherited actions, so a client that takes the first one follows the
        // link.
        if (label()->isLink())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        // Checked again at the time of the call; a press on a disabled or plain label goes to the
        // base class and does not activate it.
        if (action == pressAction() && label()->isLink() && label()->isEnabled())
            label()->activate();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    StaticText* label() const { return static_cast<StaticText*>(widget()); }
};

// A track bar: a slider whose value is its readout, in the readout's unit.
class TrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TrackBarAccessible(TrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the value interface is the second base, so its address differs from
        // that of the object, and a void pointer cannot be adjusted afterwards.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return bar()->readoutText(bar()->value());
        return QAccessibleWidget::text(t);
    }

    // Position, limits and step all pass through scaled(), so a client compares them in one unit:
    // with a unit of 5, position 7 reads as 35.
    QVariant currentValue() const override { return scaled(bar()->value()); }
    QVariant maximumValue() const override { return scaled(bar()->maximum()); }
    QVariant minimumValue() const override { return scaled(bar()->minimum()); }
    QVariant minimumStepSize() const override { return scaled(bar()->singleStep()); }

    // A value in the readout's unit moves the bar to the nearest position.
    void setCurrentValue(const QVariant& value) override {
        // The inverse of scaled(): with a unit of 5, a request for 33 gives 6.6 and rounds to
        // position 7. A value that is not a number converts to 0.
        const double units = value.toDouble() / bar()->readoutUnit();
        // Skips NaN and infinity, which a unit of zero would produce. Clamping comes before
        // rounding, so a huge request ends at a limit and does not overflow the int.
        if (std::isfinite(units))
            bar()->setValue(static_cast<int>(
                std::lround(std::clamp(units, static_cast<double>(bar()->minimum()),
                                       static_cast<double>(bar()->maximum())))));
    }

private:
    TrackBar* bar() const { return static_cast<TrackBar*>(widget()); }
    QVariant scaled(int position) const { return position * bar()->readoutUnit(); }
};

// Qt asks with the object's own class name first and then with those of its base classes, so
// subclasses of the two controls are matched too. Qt owns the interface returned.
QAccessibleInterface* ControlFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(StaticText::staticMetaObject.className())) {
        if (auto* label = qobject_cast<StaticText*>(object))
            return new StaticTextAccessible(label);
    } else if (className == QLatin1String(TrackBar::staticMetaObject.className())) {
        if (auto* bar = qobject_cast<TrackBar*>(object))
            return new TrackBarAccessible(bar);
    }
    // Null leaves the object to the other factories, Qt's own included.
    return nullptr;
}

} // namespace

void InstallAccessibleControls() {
    // Once per run: the toolkit keeps every factory it was given.
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceAlert(QWidget& window) {
    if (!QAccessible::isActive())
        return;
    // The event can live on the stack, since it is handled before updateAccessibility() returns.
    QAccessibleEvent alert(&window, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace talvenik
