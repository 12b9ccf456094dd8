#pragma once

#include "parameters/catalogue.h"
#include "platform/views/compact_combo_style.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <unordered_map>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace corvane {

class FM_Parameter;

// The catalogue's groups as widgets on the parameter window: each group a
// frame (Frame1) holding its labels (Label_Para) and value fields (Text_Para,
// Combo_Para), every field following its control model both ways. A key
// pressed in a field comes out as a signal, with the key as the KeyDown
// handlers number it; what the key does is the form's business.
class ParameterFields : public QObject {
    Q_OBJECT
public:
    // Groups on a tab are placed relative to `tab_origin_twips`, the tab
    // control's corner; the left column's relative to the window.
    ParameterFields(FM_Parameter& form, QWidget& window, QPoint tab_origin_twips);
    ~ParameterFields() override;

    // Shows the frames of `tab` and of the left column and hides the others.
    void show_tab(int tab);

    QLineEdit* text_field(int reg) const;
    QComboBox* list_field(int reg) const;

signals:
    void text_key_down(int reg, int key_code, int shift);
    void list_key_down(int reg, int key_code, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Route {
        int reg;
        bool list;
    };
    struct Frame {
        const ParameterGroup* group;
        std::unique_ptr<QGroupBox> box;
    };

    void add_group(const ParameterGroup& group, QWidget& window, QPoint origin_twips);
    void add_label(const GroupRow& row, QGroupBox& frame);
    void add_text_field(const GroupRow& row, QGroupBox& frame);
    void add_list_field(const GroupRow& row, QGroupBox& frame);

    FM_Parameter& form_;
    CompactComboStyle list_style_;  // outlives the lists drawn with it
    // Frames first: they are their fields' parents and must outlive them.
    std::vector<Frame> frames_;
    std::vector<std::unique_ptr<QLabel>> labels_;
    std::unordered_map<int, std::unique_ptr<QLineEdit>> texts_;
    std::unordered_map<int, std::unique_ptr<QComboBox>> lists_;
    std::unordered_map<const QObject*, Route> routes_;
};

}  // namespace corvane
