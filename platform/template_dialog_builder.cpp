// SPDX-License-Identifier: MIT
#include "platform/template_dialog_builder.h"

#include "platform/byte_limited_line_edit.h"
#include "platform/caption_fit.h"
#include "platform/font_merging.h"
#include "platform/group_frame.h"
#include "platform/multi_line_edit.h"
#include "platform/prefix_text.h"
#include "platform/radio_group_keys.h"
#include "platform/resource_loader.h"
#include "platform/static_text.h"
#include "platform/template_labels.h"
#include "platform/text_cp932.h"
#include "platform/track_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtGlobal>

#include <optional>
#include <span>

namespace talvenik {
namespace {

using res::ControlKind;

bool Has(res::Style style, res::Style flag) {
    return (style & flag) != 0;
}

QRect DialogUnits(const res::ControlTemplate& c) {
    return {c.x, c.y, c.cx, c.cy};
}

// A control without the tab stop style can still take the focus by a click. Statics, group boxes
// and icons never take it, whatever their style says.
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
    // Each colour group takes its own window colour, so a disabled edit gets the disabled shade
    // rather than the active one.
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

// An icon control takes the icon's own size, whatever the template says.
constexpr QSize kIconSize(32, 32);

// Where the template puts the control, in pixels of the dialog's font.
void Place(QWidget& widget, const res::ControlTemplate& c, DialogBaseUnits units) {
    const QRect geometry = MapDialogRect(DialogUnits(c), units);
    widget.setGeometry(c.kind == ControlKind::Icon ? QRect(geometry.topLeft(), kIconSize)
                                                   : geometry);
}

// The font that shows the control's text, and a caption condensed where the
// stand-in font needs more room than the template gave it. Needs the
// control's place.
void FitText(QWidget& widget, const res::ControlTemplate& c) {
    // A slider shows no text, and an icon's text is the number of its picture, which
    // CreateControl() reads, not a caption to choose a font for.
    if (c.kind == ControlKind::Slider || c.kind == ControlKind::Icon)
        return;
    UseFontShowing(widget, FromUtf8(c.text));
    // This matches push buttons, check boxes and radio buttons alike. The font is chosen before
    // it, so the caption is fitted in the font it will be drawn with.
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        FitCaption(*button);
}

// The name and number the control is found by, how it takes the focus, and
// whether it starts disabled or hidden.
void SetIdentityAndState(QWidget& widget, const res::ControlTemplate& c, std::size_t index) {
    // A control with id 5 is named "item5"; one without an id, at index 3 of the template, is
    // named "control3". The index keeps controls apart that all share the id -1.
    widget.setObjectName(c.id != -1 ? QStringLiteral("item%1").arg(c.id)
                                    : QStringLiteral("control%1").arg(index));
    widget.setProperty("controlId", c.id);
    widget.setFocusPolicy(FocusPolicyFor(c));
    if (Has(c.style, res::kDisabled))
        widget.setEnabled(false);
    // An explicit hide is remembered by Qt, so showing the dialog later does not bring the control
    // up with it.
    if (Has(c.style, res::kHidden))
        widget.setHidden(true);
}

} // namespace

// Searches in template order, so of two controls with the same id the first is found. The pointer
// leads into the entries vector and holds only while that vector does not grow. The id -1 is
// refused because every control without an id carries it.
const TemplateDialog::Controls::Entry* TemplateDialog::Controls::find(int id) const {
    if (id == -1)
        return nullptr;
    for (const Entry& e : entries) {
        if (e.control->id == id)
            return &e;
    }
    return nullptr;
}

// Compares widget pointers, not captions. An entry that has no label holds nullptr there, so
// passing nullptr gives all the entries without a label.
std::vector<const TemplateDialog::Controls::Entry*>
TemplateDialog::Controls::labelledBy(const QWidget* label) const {
    std::vector<const Entry*> result;
    for (const Entry& e : entries) {
        if (e.label == label)
            result.push_back(&e);
    }
    return result;
}

// Works in two stages: first each control is created, placed, fitted and recorded, then the passes
// that need to see several controls at once run over the finished list. Without a template it only
// warns and leaves the dialog with no controls.
void TemplateDialogBuilder::Build(TemplateDialog& dialog) {
    TemplateDialog::Controls& controls = *dialog.m_controls;
    const res::DialogTemplate* tmpl = controls.dialogTemplate;
    if (!tmpl) {
        qWarning("TemplateDialog: there is no dialog template %d", dialog.m_templateId);
        return;
    }
    // The base units come first, because both creating a control (tab stops) and placing it need
    // them.
    controls.units = SetUpWindow(dialog, *tmpl);
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
        const res::ControlTemplate& c = tmpl->controls[i];
        QWidget* widget = CreateControl(dialog, c, controls.units);
        Place(*widget, c, controls.units);
        FitText(*widget, c);
        SetIdentityAndState(*widget, c, i);
        // One entry is added per template control, so entries[i] belongs to tmpl->controls[i];
        // NameControls() relies on the two having the same indices. The entry points into the
        // template and does not copy it.
        controls.entries.push_back({&c, widget});
    }
    GroupRadioButtons(dialog, controls.entries);
    SetUpPushButtons(controls);
    OrderFocusAndStacking(controls.entries);
    NameControls(controls);
    // Connected last, so that the texts, ranges and states set while building reach none of the
    // dialog's hooks.
    for (const Entry& e : controls.entries)
        Connect(dialog, e);
}

DialogBaseUnits TemplateDialogBuilder::SetUpWindow(TemplateDialog& dialog,
                                                   const res::DialogTemplate& tmpl) {
    const QFont font = DialogFont(tmpl.fontFace, tmpl.pointSize);
    // The controls are created later as children of the dialog and start out with this font, the
    // same one the base units are measured from.
    dialog.setFont(font);
    const DialogBaseUnits units = MeasureDialogBaseUnits(font);

    // A fixed frame with a title, a system menu and a close box, and nothing more.
    Qt::WindowFlags flags = tmpl.taskbarEntry ? Qt::Window : Qt::Dialog;
    // Qt::CustomizeWindowHint drops the toolkit's default decorations, so only the ones listed
    // here are asked for.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    dialog.setWindowFlags(flags);
    dialog.setWindowTitle(FromUtf8(tmpl.caption));
    // Only the size of the mapped rectangle is used.
    dialog.setFixedSize(MapDialogRect(QRect(0, 0, tmpl.cx, tmpl.cy), units).size());
    return units;
}

// Makes the widget as a child of the dialog, which thereby owns it, and applies what depends on
// the kind. Place, font, name and focus are left to the steps that Build() runs next, and signals
// to Connect().
QWidget* TemplateDialogBuilder::CreateControl(TemplateDialog& dialog, const res::ControlTemplate& c,
                                              DialogBaseUnits units) {
    const QString text = FromUtf8(c.text);
    const int id = c.id;
    TemplateDialog* d = &dialog;
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new StaticText(c.style, d);
        label->setText(text);
        // The colour is looked up through the dialog each time it is asked for, so a changed
        // answer needs no new setup here. A static without an id asks with -1.
        label->setColourSource([d, id] { return d->textColourFor(id); });
        return label;
    }
    case ControlKind::GroupBox:
        return new GroupFrame(text, d);
    case ControlKind::PushButton:
        return new QPushButton(text, d);
    case ControlKind::RadioButton:
        return new QRadioButton(text, d);
    case ControlKind::CheckBox:
        return new QCheckBox(text, d);
    case ControlKind::Slider: {
        auto* slider = new TrackBar(d);
        // Every slider starts with positions 0 to 100; the template has no say in it.
        slider->setRange(0, 100);
        slider->setTickPosition(Has(c.style, res::kNoTicks) ? QSlider::NoTicks
                                                            : QSlider::TicksBelow);
        return slider;
    }
    case ControlKind::Icon: {
        auto* picture = new QLabel(d);
        // The template's text is the icon's number in decimal: "12" loads icon 12. Text that is no
        // number gives 0.
        picture->setPixmap(LoadIconResource(text.toInt()).pixmap(kIconSize));
        return picture;
    }
    case ControlKind::Edit:
        if (Has(c.style, res::kMultiLine)) {
            auto* edit = new MultiLineEdit(c.style, d);
            edit->replaceText(text);
            // A tab stop every 32 dialog units. Four horizontal units make one base unit, so with
            // a base unit of 7 pixels this is 32 * 7 / 4 = 56 pixels.
            edit->setTabStopDistance(MulDiv(32, units.x, 4));
            edit->setColourSource([d, id] { return d->textColourFor(id); });
            // The static type of edit picks the overload that changes only the viewport's
            // background role and leaves the palette alone.
            if (edit->isReadOnly())
                ShowAsReadOnly(*edit);
            return edit;
        }
        auto* edit = new ByteLimitedLineEdit(d);
        edit->replaceText(text);
        edit->setLineBorder(Has(c.style, res::kBorder));
        edit->setReadOnly(Has(c.style, res::kReadOnly));
        if (edit->isReadOnly())
            ShowAsReadOnly(*edit);
        return edit;
    }
    qWarning("TemplateDialog: control %d of dialog %d has an unknown kind", id,
             dialog.m_templateId);
    // A plain widget stands in, never nullptr, because Build() and the later passes dereference
    // every entry's widget and count on one entry per control.
    return new QWidget(d);
}

// Without groups of their own, all radio buttons of the dialog would exclude one another, since
// they share one parent.
void TemplateDialogBuilder::GroupRadioButtons(TemplateDialog& dialog,
                                              const std::vector<Entry>& entries) {
    // A group runs from a control with the group style to the next one.
    QButtonGroup* radioGroup = nullptr;
    std::vector<QButtonGroup*> groups;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Tested before the radio check, so a control of any kind with the group style ends the
        // running group. Radios A (group style), B, C (group style), D give the groups A, B and C,
        // D.
        if (i == 0 || Has(entries[i].control->style, res::kGroup))
            radioGroup = nullptr;
        auto* radio = qobject_cast<QRadioButton*>(entries[i].widget);
        if (!radio)
            continue;
        if (!radioGroup) {
            // Created only at the first radio of a run, so runs without radios get no group. The
            // dialog owns it.
            radioGroup = new QButtonGroup(&dialog);
            radioGroup->setExclusive(true);
            groups.push_back(radioGroup);
        }
        radioGroup->addButton(radio);
    }
    // Done once every group has all its radios.
    for (QButtonGroup* group : groups)
        SelectRadiosWithArrows(*group);
}

void TemplateDialogBuilder::SetUpPushButtons(TemplateDialog::Controls& controls) {
    for (const Entry& e : controls.entries) {
        auto* button = qobject_cast<QPushButton*>(e.widget);
        if (!button)
            continue;
        // Enter is the dialog's business, not the focused button's.
        button->setAutoDefault(false);
        // If two buttons are marked, the first is made the default and then loses it when the
        // second is reached, so only one is drawn as default.
        if (Has(e.control->style, res::kDefault)) {
            // The last default button of a template is the default.
            if (controls.defaultButton)
                controls.defaultButton->setDefault(false);
            button->setDefault(true);
            controls.defaultButton = button;
            controls.defaultButtonId = e.control->id;
        }
    }
}

void TemplateDialogBuilder::OrderFocusAndStacking(const std::vector<Entry>& entries) {
    // Frames stay behind what they frame.
    for (const Entry& e : entries) {
        // Each call puts its frame at the very bottom, so of several frames the last one in the
        // template ends up lowest.
        if (e.control->kind == ControlKind::GroupBox)
            e.widget->lower();
    }
    // Links each control to the one before it; with fewer than two entries nothing is done.
    for (std::size_t i = 1; i < entries.size(); ++i)
        QWidget::setTabOrder(entries[i - 1].widget, entries[i].widget);
}

void TemplateDialogBuilder::NameControls(TemplateDialog::Controls& controls) {
    const std::span<const res::ControlTemplate> tmpl = controls.dialogTemplate->controls;
    for (std::size_t i = 0; i < controls.entries.size(); ++i) {
        Entry& e = controls.entries[i];
        const res::ControlTemplate& c = *e.control;
        if (NamedByOwnCaption(c.kind)) {
            e.namedByOwnCaption = true;
            e.widget->setAccessibleName(
                AccessibleCaption(FromUtf8(c.text), !Has(c.style, res::kNoPrefix)));
        } else if (c.kind == ControlKind::Edit || c.kind == ControlKind::Slider) {
            // The index found in the template is used for entries as well. A static at x 10, 30
            // wide, ends at 40; an edit on its row at x 45 is 5 units away, within kLabelReach,
            // and can take its name from it. When nothing is found, the label stays nullptr and no
            // name is set.
            if (const std::optional<std::size_t> label = FindLabel(tmpl, i)) {
                const Entry& named = controls.entries[*label];
                // Kept so that labelledBy() can find this control from its label. The prefix style
                // read below is the label's, as the caption is the label's too.
                e.label = named.widget;
                e.widget->setAccessibleName(AccessibleCaption(
                    FromUtf8(named.control->text), !Has(named.control->style, res::kNoPrefix)));
            }
        }
    }
}

void TemplateDialogBuilder::Connect(TemplateDialog& dialog, const Entry& e) {
    // The dialog sees the buttons' and sliders' clicks first (eventFilter).
    if (qobject_cast<QAbstractButton*>(e.widget) || qobject_cast<QSlider*>(e.widget))
        e.widget->installEventFilter(&dialog);
    const int id = e.control->id;
    // The hooks tell controls apart by number, so one without an id reports nothing. Its event
    // filter is already installed by then.
    if (id == -1)
        return;
    TemplateDialog* d = &dialog;
    switch (e.control->kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
        // The cast relies on CreateControl() making a button for these three kinds.
        // QAbstractButton::clicked is not emitted by setChecked(), so checking a box from code
        // sends no command.
        QObject::connect(static_cast<QAbstractButton*>(e.widget), &QAbstractButton::clicked, d,
                         [d, id] { d->handleCommand(id); });
        break;
    case ControlKind::Static:
        if (Has(e.control->style, res::kNotify))
            QObject::connect(static_cast<StaticText*>(e.widget), &StaticText::clicked, d,
                             [d, id] { d->handleCommand(id); });
        break;
    case ControlKind::Edit:
        // Edits come in two unrelated widget classes, depending on the multi-line style, so the
        // kind alone does not tell which signal to connect.
        if (auto* line = qobject_cast<ByteLimitedLineEdit*>(e.widget))
            QObject::connect(line, &ByteLimitedLineEdit::contentsChanged, d,
                             [d, id] { d->handleEditChange(id); });
        else if (auto* multi = qobject_cast<MultiLineEdit*>(e.widget))
            QObject::connect(multi, &MultiLineEdit::contentsChanged, d,
                             [d, id] { d->handleEditChange(id); });
        break;
    case ControlKind::Slider:
        // QSlider::valueChanged also comes when code sets the value, but not when the new value
        // equals the old one.
        QObject::connect(static_cast<QSlider*>(e.widget), &QSlider::valueChanged, d,
                         [d, id](int position) { d->handleSliderChange(id, position); });
        break;
    case ControlKind::GroupBox:
    case ControlKind::Icon:
        break;
    }
}

} // namespace talvenik
