#include "app/SettingsTree.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/sizer.h>

#include "app/QuorvelApp.h"
#include "ui/Accessible.h"
#include "ui/Messages.h"
#include "ui/PictureTextRenderer.h"

namespace qv {

namespace {

// The pictures of the tree's strip by what they show.
enum TreePicture { kPictureLeaf = 0, kPictureOpen = 1, kPictureLeafChosen = 4, kPictureClosed = 9 };
constexpr int kPictureCount = 10;
constexpr int kPictureSide = 16;
constexpr int kPictureGap = 4; // between a picture and its label
constexpr unsigned kTreeStripBitmap = 115;

// The strip cut into its pictures, 16 wide and as high as the strip; none
// when the language module holds no strip.
std::vector<wxBitmapBundle> TreePictures() {
    constexpr int kPictureWidth = kPictureSide;
    std::vector<wxBitmapBundle> pictures(kPictureCount);
    const wxBitmap bitmap = ResourceBitmap(kTreeStripBitmap);
    if (!bitmap.IsOk())
        return pictures;
    wxImage strip = bitmap.ConvertToImage();
    if (!strip.IsOk() || strip.GetWidth() < kPictureCount * kPictureWidth)
        return pictures;
    // Black is where the strip draws nothing.
    strip.SetMaskColour(0, 0, 0);
    strip.InitAlpha();
    for (int i = 0; i < kPictureCount; ++i)
        pictures[static_cast<size_t>(i)] = wxBitmapBundle(wxBitmap(
            strip.GetSubImage(wxRect(i * kPictureWidth, 0, kPictureWidth, strip.GetHeight()))));
    return pictures;
}

} // namespace

// The categories, each item a node of this model: a label and a page mode.
// Beside its label an item shows a picture of its state: a folder closed or
// open, a page, or the chosen page.
class CategoryModel : public wxDataViewModel {
public:
    struct Node {
        wxString label;
        int mode = 0;
        Node* parent = nullptr;
        std::vector<Node*> children;
        bool expanded = false;
    };

    Node* Add(Node* parent, const wxString& label, int mode) {
        nodes_.push_back(std::make_unique<Node>(Node{label, mode, parent, {}, false}));
        Node* node = nodes_.back().get();
        (parent ? parent->children : top_).push_back(node);
        return node;
    }
    void Clear() {
        top_.clear();
        nodes_.clear();
        chosen_ = nullptr;
    }
    static Node* Of(const wxDataViewItem& item) { return static_cast<Node*>(item.GetID()); }
    static wxDataViewItem ItemOf(const Node* node) {
        return wxDataViewItem(const_cast<Node*>(node));
    }
    wxDataViewItem First() const { return top_.empty() ? wxDataViewItem() : ItemOf(top_.front()); }
    const std::vector<Node*>& Top() const { return top_; }
    const std::vector<std::unique_ptr<Node>>& Nodes() const { return nodes_; }

    unsigned int GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned int) const override { return "wxDataViewIconText"; }
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int) const override {
        if (!item.IsOk()) {
            value << wxDataViewIconText();
            return;
        }
        const size_t picture = static_cast<size_t>(PictureOf(*Of(item)));
        value << wxDataViewIconText(Of(item)->label, picture < pictures_.size() ? pictures_[picture]
                                                                                : wxBitmapBundle());
    }
    TreePicture PictureOf(const Node& node) const {
        if (!node.children.empty())
            return node.expanded ? kPictureOpen : kPictureClosed;
        return &node == chosen_ ? kPictureLeafChosen : kPictureLeaf;
    }
    void SetPictures(std::vector<wxBitmapBundle> pictures) { pictures_ = std::move(pictures); }
    // An item was opened or closed, or chosen: its picture follows.
    void SetExpanded(const wxDataViewItem& item, bool expanded) {
        if (!item.IsOk() || Of(item)->expanded == expanded)
            return;
        Of(item)->expanded = expanded;
        ItemChanged(item);
    }
    void SetChosen(const wxDataViewItem& item) {
        const Node* now = item.IsOk() ? Of(item) : nullptr;
        if (now == chosen_)
            return;
        const Node* before = chosen_;
        chosen_ = now;
        if (before)
            ItemChanged(ItemOf(before));
        if (now)
            ItemChanged(item);
    }
    bool SetValue(const wxVariant&, const wxDataViewItem&, unsigned int) override { return false; }
    wxDataViewItem GetParent(const wxDataViewItem& item) const override {
        return item.IsOk() ? ItemOf(Of(item)->parent) : wxDataViewItem();
    }
    bool IsContainer(const wxDataViewItem& item) const override {
        return !item.IsOk() || !Of(item)->children.empty();
    }
    unsigned int GetChildren(const wxDataViewItem& item,
                             wxDataViewItemArray& children) const override {
        for (const Node* child : item.IsOk() ? Of(item)->children : top_)
            children.push_back(ItemOf(child));
        return static_cast<unsigned int>(children.size());
    }
    // The top item stands out, as the unit's own.
    bool GetAttr(const wxDataViewItem& item, unsigned int,
                 wxDataViewItemAttr& attr) const override {
        if (!item.IsOk() || Of(item)->parent)
            return false;
        attr.SetBold(true);
        return true;
    }

private:
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Node*> top_;
    std::vector<wxBitmapBundle> pictures_;
    const Node* chosen_ = nullptr;
};

namespace {

// Type-ahead compares what is typed with the start of each label, as the
// toolkit does for a text column; the label's cell holds a picture too, which
// the toolkit cannot compare. Returns false where the row matches.
gboolean LabelStartsWith(GtkTreeModel*, gint, const gchar* key, GtkTreeIter* iter, gpointer) {
    const auto* node = static_cast<const CategoryModel::Node*>(iter->user_data);
    if (!node || !key)
        return TRUE;
    auto folded = [](const char* text) {
        gchar* normal = g_utf8_normalize(text, -1, G_NORMALIZE_ALL);
        gchar* fold = normal ? g_utf8_casefold(normal, -1) : nullptr;
        std::string out = fold ? fold : "";
        g_free(fold);
        g_free(normal);
        return out;
    };
    const std::string typed = folded(key);
    const std::string label = folded(node->label.utf8_str());
    return typed.empty() || label.compare(0, typed.size(), typed) != 0;
}

} // namespace

CQVTreeCtrl::CQVTreeCtrl(wxWindow* parent)
    : wxDataViewCtrl(parent, 4, wxDefaultPosition, wxDefaultSize,
                     wxDV_SINGLE | wxDV_NO_HEADER | wxBORDER_NONE),
      model_(new CategoryModel) {
    AssociateModel(model_);
    model_->DecRef();
    // One cell of picture and text: each item is then a cell the reader
    // names by its text.
    model_->SetPictures(TreePictures());
    renderer_ = new PictureTextRenderer(kPictureSide + kPictureGap);
    wxDataViewColumn* column = new wxDataViewColumn(wxString(), renderer_, 0, -1, wxALIGN_NOT);
    AppendColumn(column);
    SetExpanderColumn(column);
    GtkTreeView* view = GTK_TREE_VIEW(GtkGetTreeView());
    gtk_tree_view_set_enable_tree_lines(view, TRUE);
    gtk_tree_view_set_show_expanders(view, TRUE);
    gtk_tree_view_set_enable_search(view, TRUE);
    gtk_tree_view_set_search_column(view, 0);
    gtk_tree_view_set_search_equal_func(view, LabelStartsWith, nullptr, nullptr);
    // A folder folded with its parent is folded too, though the toolkit tells
    // only of the parent: every folder's picture follows what the tree shows.
    Bind(wxEVT_DATAVIEW_ITEM_EXPANDED, [this](wxDataViewEvent& e) {
        FollowFolders();
        e.Skip();
    });
    Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, [this](wxDataViewEvent& e) {
        FollowFolders();
        e.Skip();
    });
    // A right click chooses the item under the pointer, as the toolkit's
    // tree view does by itself; no menu.
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &CQVTreeCtrl::OnSelChanged, this);
    Bind(wxEVT_KEY_DOWN, &CQVTreeCtrl::OnKeyDown, this);
    // The toolkit marks the keys' row only once a key was pressed in the
    // window; the tree takes the focus at start-up and after commands, and
    // should show at once that it has it.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        GtkWidget* top = gtk_widget_get_toplevel(GtkGetTreeView());
        if (GTK_IS_WINDOW(top))
            gtk_window_set_focus_visible(GTK_WINDOW(top), TRUE);
        event.Skip();
    });
}

void CQVTreeCtrl::NameForReader(const wxString& name) {
    SetAccessibleName(this, name);
}

void CQVTreeCtrl::FillCategoryTree() {
    using Node = CategoryModel::Node;
    model_->Clear();
    shown_ = wxDataViewItem();
    Node* root = model_->Add(nullptr, Res(3000), 10);
    model_->Add(root, Res(3001), 20);
    model_->Add(root, Res(3002), 21);
    model_->Add(root, Res(3003), 22);
    Node* devices = model_->Add(root, Res(3004), 30);
    for (int n = 1; n <= 16; ++n)
        model_->Add(devices, wxString::Format(Res(3006), n), 31 + n);
    Node* dataSets = model_->Add(root, Res(3007), 50);
    model_->Add(dataSets, Res(3008), 51);
    model_->Add(dataSets, Res(3009), 52);
    model_->Cleared();
    InvalidateBestSize();
    for (const Node* folder : {root, devices, dataSets})
        Expand(CategoryModel::ItemOf(folder));
    FollowFolders();
}

void CQVTreeCtrl::FollowFolders() {
    for (const auto& node : model_->Nodes())
        if (!node->children.empty()) {
            const wxDataViewItem item = CategoryModel::ItemOf(node.get());
            model_->SetExpanded(item, IsExpanded(item));
        }
}

void CQVTreeCtrl::ChooseShownAgain() {
    if (!GetSelection().IsOk() && shown_.IsOk())
        PutCursorOn(shown_);
}

wxDataViewItem CQVTreeCtrl::RootItem() const {
    return model_->First();
}

int CQVTreeCtrl::ItemMode(const wxDataViewItem& item) const {
    return item.IsOk() ? CategoryModel::Of(item)->mode : 0;
}

int CQVTreeCtrl::ItemPicture(const wxDataViewItem& item) const {
    return item.IsOk() ? model_->PictureOf(*CategoryModel::Of(item)) : -1;
}

wxString CQVTreeCtrl::ItemText(const wxDataViewItem& item) const {
    return item.IsOk() ? CategoryModel::Of(item)->label : wxString();
}

wxDataViewItem CQVTreeCtrl::FindItemByMode(int mode) const {
    for (const auto& node : model_->Nodes())
        if (node->mode == mode)
            return CategoryModel::ItemOf(node.get());
    return wxDataViewItem();
}

void CQVTreeCtrl::SelectItem(const wxDataViewItem& item) {
    if (!item.IsOk())
        return;
    // The keys' place moves with the choice (the toolkit's cursor, which
    // chooses its row too); the page is shown once, whether or not the
    // toolkit tells of the choice, even when the item was chosen already.
    shown_ = wxDataViewItem();
    PutCursorOn(item);
    ShowItem(item);
}

void CQVTreeCtrl::PutCursorOn(const wxDataViewItem& item) {
    GtkTreePath* path = gtk_tree_path_new();
    for (const CategoryModel::Node* node = CategoryModel::Of(item); node; node = node->parent) {
        const auto& row = node->parent ? node->parent->children : model_->Top();
        gtk_tree_path_prepend_index(
            path, static_cast<int>(std::find(row.begin(), row.end(), node) - row.begin()));
    }
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(GtkGetTreeView()), path, nullptr, FALSE);
    gtk_tree_path_free(path);
    model_->SetChosen(item);
}

void CQVTreeCtrl::ShowItem(const wxDataViewItem& item) {
    if (!item.IsOk() || item == shown_)
        return;
    shown_ = item;
    const int mode = ItemMode(item);
    if (mode >= 1)
        wxGetApp().SelectSettingsPage(mode);
}

void CQVTreeCtrl::OnSelChanged(wxDataViewEvent& event) {
    // A search that finds nothing, and its end, leave no row chosen: the page
    // shown is chosen again, so the tree never stands without a choice.
    if (!GetSelection().IsOk())
        CallAfter([this] { ChooseShownAgain(); });
    model_->SetChosen(GetSelection());
    ShowItem(GetSelection());
    event.Skip();
}

void CQVTreeCtrl::OnKeyDown(wxKeyEvent& event) {
    // Right opens a folder or steps into it; Left closes it or steps out to
    // the folder above.
    const wxDataViewItem item = GetCurrentItem();
    const int key = event.GetKeyCode();
    if (!item.IsOk() || event.HasAnyModifiers() || (key != WXK_RIGHT && key != WXK_LEFT)) {
        event.Skip();
        return;
    }
    const CategoryModel::Node* node = CategoryModel::Of(item);
    if (key == WXK_RIGHT && !node->children.empty()) {
        if (!IsExpanded(item))
            Expand(item);
        else
            SelectItem(CategoryModel::ItemOf(node->children.front()));
    } else if (key == WXK_LEFT) {
        if (!node->children.empty() && IsExpanded(item))
            Collapse(item);
        else if (node->parent)
            SelectItem(CategoryModel::ItemOf(node->parent));
    }
}

wxRect CQVTreeCtrl::ItemTextRect(const wxDataViewItem& item) const {
    const wxRect cell = GetItemRect(item, GetColumn(0));
    if (cell.IsEmpty())
        return cell;
    wxFont font = GetFont();
    if (!CategoryModel::Of(item)->parent)
        font.MakeBold();
    int xpad = 0;
    gtk_cell_renderer_get_padding(GetColumn(0)->GetRenderer()->GetGtkHandle(), &xpad, nullptr);
    int width = 0, height = 0;
    GetTextExtent(ItemText(item), &width, &height, nullptr, nullptr, &font);
    return wxRect(cell.x + PictureRoom() + xpad, cell.y, width, cell.height);
}

wxSize CQVTreeCtrl::DoGetBestSize() const {
    // The widest label where the tree view puts it: past one expander's
    // room per level (the top item's own included), with the cell's padding.
    GtkWidget* view = const_cast<CQVTreeCtrl*>(this)->GtkGetTreeView();
    int expander = 0, separator = 0, xpad = 0;
    gtk_widget_style_get(view, "expander-size", &expander, "horizontal-separator", &separator,
                         nullptr);
    gtk_cell_renderer_get_padding(GetColumn(0)->GetRenderer()->GetGtkHandle(), &xpad, nullptr);
    const int step = expander + 4; // the toolkit's room round each expander
    int widest = 0;
    for (const auto& node : model_->Nodes()) {
        int depth = 1;
        for (const CategoryModel::Node* up = node->parent; up; up = up->parent)
            ++depth;
        wxFont font = GetFont();
        if (!node->parent)
            font.MakeBold();
        int width = 0, height = 0;
        GetTextExtent(node->label, &width, &height, nullptr, nullptr, &font);
        widest = std::max(widest, depth * step + separator + PictureRoom() + 2 * xpad + width);
    }
    return wxSize(widest, wxDataViewCtrl::DoGetBestSize().y);
}

int CQVTreeCtrl::PictureRoom() const {
    return renderer_ ? renderer_->Room() : 0;
}

CFileView::CFileView(wxWindow* parent) : wxPanel(parent, 133) {
    tree_ = new CQVTreeCtrl(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree_, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
    tree_->FillCategoryTree();
}

} // namespace qv
