// The docked pane with the fixed tree of settings categories; each item
// carries the page mode the view shows for it. A native tree view, so that a
// screen reader hears each item and each move of the keys.
#pragma once
#include <wx/dataview.h>
#include <wx/panel.h>

namespace qv {

class CategoryModel;
class PictureTextRenderer;

class CQVTreeCtrl : public wxDataViewCtrl {
public:
    explicit CQVTreeCtrl(wxWindow* parent);
    void FillCategoryTree();
    wxDataViewItem RootItem() const;
    // The item that carries this page mode, or an invalid item.
    wxDataViewItem FindItemByMode(int mode) const;
    int ItemMode(const wxDataViewItem& item) const;
    wxString ItemText(const wxDataViewItem& item) const;
    // Chooses the item, puts the keys' place on it and shows its page.
    void SelectItem(const wxDataViewItem& item);
    // Where the item's label is drawn, in the tree's client coordinates.
    wxRect ItemTextRect(const wxDataViewItem& item) const;
    // The name a screen reader gives the tree: its pane's caption.
    void NameForReader(const wxString& name);
    // The number of the picture the item shows in the tree's picture strip.
    int ItemPicture(const wxDataViewItem& item) const;
    // After a search that found nothing: the page shown is chosen again.
    void ChooseShownAgain();

private:
    wxSize DoGetBestSize() const override;
    // The room the picture takes before each label.
    int PictureRoom() const;
    void ShowItem(const wxDataViewItem& item);
    // Each folder's picture, open or closed, as the tree shows it now.
    void FollowFolders();
    // The toolkit's cursor and choice on the item, without showing its page.
    void PutCursorOn(const wxDataViewItem& item);
    void OnSelChanged(wxDataViewEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    CategoryModel* model_;                    // owned by the control
    PictureTextRenderer* renderer_ = nullptr; // owned by its column
    wxDataViewItem shown_;
};

class CFileView : public wxPanel {
public:
    explicit CFileView(wxWindow* parent);
    CQVTreeCtrl* Tree() const { return tree_; }

private:
    CQVTreeCtrl* tree_;
};

} // namespace qv
