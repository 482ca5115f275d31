// The "Chart viewing groups" tool window: the current display preset's viewing groups as a tree with an
// on/off picture per group, switched by a click on the picture and written back into the preset at once.
#pragma once

#include "chartengine/MapViewingGroup.h"
#include "common/ShowHideSteps.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TViewGroupsDlg : public ShowHideSteps<QWidget> {
public:
    explicit TViewGroupsDlg(QWidget* parent = nullptr);
    ~TViewGroupsDlg() override;

    // Copies the current preset's tree into the working copy when forced or when the preset changed.
    void LoadPreset(bool force);
    void FillTree();
    void AddTreeNode(QTreeWidgetItem* parent, const TMapViewingGroup& group);
    void RefreshTreeStates(bool force);
    void StorePreset();
    void SetColours(const QColor& background, const QColor& font);

    void FormShow() override;
    void FormHide() override;
    void ButtonCloseClick();
    void ButtonResetClick();
    // Button 0 left, 1 right; the position in the tree's viewport.
    void GroupTreeMouseDown(int button, const QPoint& position);
    void GroupTreeMouseMove(const QPoint& position);

    QWidget* PanelBottom = nullptr;
    QPushButton* ButtonReset = nullptr;
    QPushButton* ButtonClose = nullptr;
    QTreeWidget* GroupTree = nullptr;
    // Pictures 0 (off) and 1 (on): the black-on-white masters and their copies in the scheme's colours.
    QImage GroupImagesX[2];
    QImage GroupImages[2];

    QTreeWidgetItem* hintNode = nullptr;
    TMapViewingGroup workingTree;
    int loadedPreset = -1;
    bool updating = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetNodeImage(QTreeWidgetItem* node, int image);
};

extern TViewGroupsDlg* ViewGroupsDlg;
