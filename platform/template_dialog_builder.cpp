// SPDX-License-Identifier: MIT
#include "template_dialog_builder.h"

#include "byte_limited_line_edit.h"
#include "caption_fit.h"
#include "font_merging.h"
#include "group_frame.h"
#include "multi_line_edit.h"
#include "prefix_text.h"
#include "resource_loader.h"
#include "static_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtGlobal>

#include <algorithm>

namespace talvenik {
namespace {

using res::ControlKind;

bool Has(res::Style style, res::Style flag) {
    return (style & flag) != 0;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect DialogUnits(const res::ControlTemplate& c) {
    return {c.x, c.y, c.cx, c.cy};
}

// A label stands at most this many dialog units to the left of its control.
constexpr int kLabelReach = 40;

bool IsCaptioned(const res::ControlTemplate& c, ControlKind kind) {
    return c.kind == kind && !c.text.empty();
}

Qt::FocusPolicy FocusPolicyFor(const res::ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
        return Qt::NoFocus;
    default:
        return Has(c.style, res::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

// A read-only edit sits on the window's colour, as a static does.
void ShowAsReadOnly(QWidget& edit) {
    QPalette palette = edit.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    edit.setPalette(palette);
}

// The same for a multi-line edit, whose page is its viewport. Its palette
// stays the window's: a palette of its own would be a new one at every
// opening of the dialog, handed down to the scroll bars, and the style keys
// the pictures it keeps of them by palette, so each opening would add to the
// toolkit's picture cache for good.
void ShowAsReadOnly(MultiLineEdit& edit) {
    edit.viewport()->setBackgroundRole(QPalette::Window);
}

} // namespace

const TemplateDialog::Controls::Entry* TemplateDialog::Controls::find(int id) const {
    if (id == -1)
        return nullptr;
    for (const Entry& e : entries) {
        if (e.control->id == id)
            return &e;
    }
    return nullptr;
}

std::vector<const TemplateDialog::Controls::Entry*>
TemplateDialog::Controls::labelledBy(const QWidget* label) const {
    std::vector<const Entry*> result;
    for (const Entry& e : entries) {
        if (e.label == label)
            result.push_back(&e);
    }
    return result;
}

// The static beside a control names it: the nearest one on the same row to
// its left, else the captioned group box around it, else the static that
// comes right before it in the template.
const TemplateDialogBuilder::Entry*
TemplateDialogBuilder::FindLabel(const std::vector<Entry>& entries, std::size_t index) {
    const res::ControlTemplate& c = *entries[index].control;
    const Entry* best = nullptr;
    for (const Entry& e : entries) {
        if (&e == &entries[index] || !IsCaptioned(*e.control, ControlKind::Static))
            continue;
        const res::ControlTemplate& s = *e.control;
        const int right = s.x + s.cx;
        const bool sameRow = s.y < c.y + c.cy && c.y < s.y + s.cy;
        if (sameRow && right <= c.x + 1 && c.x - right <= kLabelReach &&
            (!best || right > best->control->x + best->control->cx))
            best = &e;
    }
    if (best)
        return best;
    for (const Entry& e : entries) {
        if (!IsCaptioned(*e.control, ControlKind::GroupBox))
            continue;
        const QRect frame = DialogUnits(*e.control);
        if (frame.contains(DialogUnits(c)) &&
            (!best || DialogUnits(*best->control).contains(frame)))
            best = &e;
    }
    if (best)
        return best;
    if (index > 0 && IsCaptioned(*entries[index - 1].control, ControlKind::Static))
        return &entries[index - 1];
    return nullptr;
}

void TemplateDialogBuilder::Build(TemplateDialog& dialog) {
    TemplateDialog::Controls& controls = *dialog.m_controls;
    const res::DialogTemplate* tmpl = res::FindDialogTemplate(dialog.m_templateId);
    controls.dialogTemplate = tmpl;
    if (!tmpl) {
        qWarning("TemplateDialog: there is no dialog template %d", dialog.m_templateId);
        return;
    }

    const QFont font = DialogFont(tmpl->fontFace, tmpl->pointSize);
    dialog.setFont(font);
    controls.units = MeasureDialogBaseUnits(font);

    // A fixed frame with a title, a system menu and a close box, and nothing more.
    Qt::WindowFlags flags = tmpl->taskbarEntry ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    dialog.setWindowFlags(flags);
    dialog.setWindowTitle(FromUtf8(tmpl->caption));
    dialog.setFixedSize(MapDialogRect(QRect(0, 0, tmpl->cx, tmpl->cy), controls.units).size());

    QButtonGroup* radioGroup = nullptr;
    bool groupOpen = false;
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
        const res::ControlTemplate& c = tmpl->controls[i];
        QWidget* widget = CreateControl(dialog, c);
        controls.entries.push_back({&c, widget});

        widget->setObjectName(c.id != -1 ? QStringLiteral("item%1").arg(c.id)
                                         : QStringLiteral("control%1").arg(i));
        widget->setProperty("controlId", c.id);
        widget->setFocusPolicy(FocusPolicyFor(c));
        if (Has(c.style, res::kDisabled))
            widget->setEnabled(false);
        if (Has(c.style, res::kHidden))
            widget->setHidden(true);

        // A group runs from a control with the group style to the next one.
        if (i == 0 || Has(c.style, res::kGroup)) {
            groupOpen = false;
            radioGroup = nullptr;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            if (!groupOpen) {
                radioGroup = new QButtonGroup(&dialog);
                radioGroup->setExclusive(true);
                groupOpen = true;
            }
            radioGroup->addButton(radio);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // Enter is the dialog's business, not the focused button's.
            button->setAutoDefault(false);
            if (Has(c.style, res::kDefault)) {
                // The last default button of a template is the default.
                if (controls.defaultButton)
                    controls.defaultButton->setDefault(false);
                button->setDefault(true);
                controls.defaultButton = button;
                controls.defaultButtonId = c.id;
            }
        }
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QSlider*>(widget))
            widget->installEventFilter(&dialog);
    }

    // Frames stay behind what they frame.
    for (const Entry& e : controls.entries) {
        if (e.control->kind == ControlKind::GroupBox)
            e.widget->lower();
    }
    for (std::size_t i = 1; i < controls.entries.size(); ++i)
        QWidget::setTabOrder(controls.entries[i - 1].widget, controls.entries[i].widget);

    NameControls(controls);
    for (const Entry& e : controls.entries)
        Connect(dialog, e);
}

QWidget* TemplateDialogBuilder::CreateControl(TemplateDialog& dialog,
                                              const res::ControlTemplate& c) {
    const QString text = FromUtf8(c.text);
    const QRect geometry = MapDialogRect(DialogUnits(c), dialog.m_controls->units);
    QWidget* widget = nullptr;
    const int id = c.id;
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new StaticText(c.style, &dialog);
        label->setText(text);
        label->setColourSource([d = &dialog, id] { return d->textColourFor(id); });
        widget = label;
        break;
    }
    case ControlKind::GroupBox: {
        widget = new GroupFrame(text, &dialog);
        break;
    }
    case ControlKind::PushButton:
        widget = new QPushButton(text, &dialog);
        break;
    case ControlKind::RadioButton:
        widget = new QRadioButton(text, &dialog);
        break;
    case ControlKind::CheckBox:
        widget = new QCheckBox(text, &dialog);
        break;
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, &dialog);
        slider->setRange(0, 100);
        slider->setTickPosition(Has(c.style, res::kNoTicks) ? QSlider::NoTicks
                                                            : QSlider::TicksBelow);
        widget = slider;
        break;
    }
    case ControlKind::Icon: {
        auto* picture = new QLabel(&dialog);
        const QIcon icon = LoadIconResource(text.toInt());
        // An icon control takes the icon's own size, whatever the template says.
        picture->setPixmap(icon.pixmap(QSize(32, 32)));
        picture->setGeometry(QRect(geometry.topLeft(), QSize(32, 32)));
        return picture;
    }
    case ControlKind::Edit:
        if (Has(c.style, res::kMultiLine)) {
            auto* edit = new MultiLineEdit(c.style, &dialog);
            edit->replaceText(text);
            edit->setTabStopDistance(MulDiv(32, dialog.m_controls->units.x, 4));
            edit->setColourSource([d = &dialog, id] { return d->textColourFor(id); });
            if (edit->isReadOnly())
                ShowAsReadOnly(*edit);
            widget = edit;
        } else {
            auto* edit = new ByteLimitedLineEdit(&dialog);
            edit->replaceText(text);
            edit->setLineBorder(Has(c.style, res::kBorder));
            edit->setReadOnly(Has(c.style, res::kReadOnly));
            if (edit->isReadOnly())
                ShowAsReadOnly(*edit);
            widget = edit;
        }
        break;
    }
    if (!widget) {
        qWarning("TemplateDialog: control %d of dialog %d has an unknown kind", id,
                 dialog.m_templateId);
        widget = new QWidget(&dialog);
    }
    widget->setGeometry(geometry);
    if (c.kind != ControlKind::Slider)
        UseFontShowing(*widget, text);
    // The stand-in font may need more room than the template gave the caption.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        FitCaption(*button);
    return widget;
}

void TemplateDialogBuilder::NameControls(TemplateDialog::Controls& controls) {
    for (std::size_t i = 0; i < controls.entries.size(); ++i) {
        Entry& e = controls.entries[i];
        const res::ControlTemplate& c = *e.control;
        switch (c.kind) {
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::PushButton:
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            e.namedByOwnCaption = true;
            e.widget->setAccessibleName(
                AccessibleCaption(FromUtf8(c.text), !Has(c.style, res::kNoPrefix)));
            break;
        case ControlKind::Edit:
        case ControlKind::Slider:
            if (const Entry* label = FindLabel(controls.entries, i)) {
                e.label = label->widget;
                e.widget->setAccessibleName(AccessibleCaption(
                    FromUtf8(label->control->text), !Has(label->control->style, res::kNoPrefix)));
            }
            break;
        case ControlKind::Icon:
            break;
        }
    }
}

void TemplateDialogBuilder::Connect(TemplateDialog& dialog, const Entry& e) {
    const int id = e.control->id;
    if (id == -1)
        return;
    TemplateDialog* d = &dialog;
    switch (e.control->kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
        QObject::connect(static_cast<QAbstractButton*>(e.widget), &QAbstractButton::clicked, d,
                         [d, id] { d->handleCommand(id); });
        break;
    case ControlKind::Static:
        if (Has(e.control->style, res::kNotify))
            QObject::connect(static_cast<StaticText*>(e.widget), &StaticText::clicked, d,
                             [d, id] { d->handleCommand(id); });
        break;
    case ControlKind::Edit:
        if (auto* line = qobject_cast<ByteLimitedLineEdit*>(e.widget))
            QObject::connect(line, &ByteLimitedLineEdit::contentsChanged, d,
                             [d, id] { d->handleEditChange(id); });
        else if (auto* multi = qobject_cast<MultiLineEdit*>(e.widget))
            QObject::connect(multi, &MultiLineEdit::contentsChanged, d,
                             [d, id] { d->handleEditChange(id); });
        break;
    case ControlKind::Slider:
        QObject::connect(static_cast<QSlider*>(e.widget), &QSlider::valueChanged, d,
                         [d, id](int position) { d->handleSliderChange(id, position); });
        break;
    case ControlKind::GroupBox:
    case ControlKind::Icon:
        break;
    }
}

} // namespace talvenik
