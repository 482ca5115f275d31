// A keyboard on the screen for bridges without one: its keys type into the field it is pointed at, as the
// keyboard would. Two layouts: the British one and the Norwegian one (with Æ, Ø and Å).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class OnScreenKeyboard : public QWidget {
public:
    // Layout identifiers as the system names keyboard layouts.
    static constexpr const char* kBritish = "00000809";
    static constexpr const char* kNorwegian = "00000414";

    explicit OnScreenKeyboard(const QString& layout, QWidget* parent = nullptr);
    QString Layout() const { return layout_; }
    // The field the keys type into; none types nowhere.
    void SetFocusHandle(QWidget* target) { target_ = target; }
    QWidget* FocusHandle() const { return target_; }
    // Called before a key is typed and after it was typed.
    std::function<void()> onKeyDown, onKeyUp;

private:
    void Type(int qtKey, const QString& text);

    QString layout_;
    QPointer<QWidget> target_;
};
