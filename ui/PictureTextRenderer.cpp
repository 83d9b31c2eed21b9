/*
 * Defines a GObject subclass of the toolkit's text cell that paints a pixbuf at the cell's left
 * padding, centred vertically, then draws its text shifted right by a fixed room. It also widens
 * its preferred width by that room and measures height for the narrower text width.
 * PictureTextRenderer replaces the native cell of a wx text renderer with this one, and SetValue
 * pushes each value's text and picture into it.
 */
#include "ui/PictureTextRenderer.h"

#include <algorithm>
#include <gtk/gtk.h>

namespace qv {

namespace {

// The toolkit's text cell with a picture drawn in the room before its text.
struct QvPictureText {
    // The parent struct comes first, so the pointer casts in Self and Finalize land on this
    // struct.
    GtkCellRendererText parent;
    // The cell holds its own reference to this pixbuf: it is taken in SetPicture and dropped on
    // replacement or in Finalize.
    GdkPixbuf* picture;
    int room;
};
struct QvPictureTextClass {
    GtkCellRendererTextClass parent;
};

GType qv_picture_text_get_type();
// Generates qv_picture_text_get_type and qv_picture_text_parent_class, and hooks up the class_init
// and init functions below.
G_DEFINE_TYPE(QvPictureText, qv_picture_text, GTK_TYPE_CELL_RENDERER_TEXT)

QvPictureText* Self(GtkCellRenderer* cell) {
    return reinterpret_cast<QvPictureText*>(cell);
}

GtkCellRendererClass* TextClass() {
    return GTK_CELL_RENDERER_CLASS(qv_picture_text_parent_class);
}

void Render(GtkCellRenderer* cell, cairo_t* cr, GtkWidget* widget, const GdkRectangle* background,
            const GdkRectangle* area, GtkCellRendererState flags) {
    QvPictureText* self = Self(cell);
    if (self->picture) {
        int xpad = 0;
        gtk_cell_renderer_get_padding(cell, &xpad, nullptr);
        const int height = gdk_pixbuf_get_height(self->picture);
        cairo_save(cr);
        // Example: area height 24 and picture height 16 put the picture 4 pixels below the area's
        // top.
        gdk_cairo_set_source_pixbuf(cr, self->picture, area->x + xpad,
                                    area->y + (area->height - height) / 2);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    GdkRectangle text = *area;
    // Example: with room 20, an area at x 0 and width 100 gives the text x 20 and width 80; the
    // max keeps the width from going negative in a narrow cell.
    text.x += self->room;
    text.width = std::max(0, text.width - self->room);
    TextClass()->render(cell, cr, widget, background, &text, flags);
}

void PreferredWidth(GtkCellRenderer* cell, GtkWidget* widget, gint* least, gint* natural) {
    TextClass()->get_preferred_width(cell, widget, least, natural);
    // Either out-pointer may be null, so each one is widened only when present.
    if (least)
        *least += Self(cell)->room;
    if (natural)
        *natural += Self(cell)->room;
}

void PreferredHeightForWidth(GtkCellRenderer* cell, GtkWidget* widget, gint width, gint* least,
                             gint* natural) {
    // Heights are measured at the width the text actually gets, so a wrapped text's line count
    // matches what Render draws.
    TextClass()->get_preferred_height_for_width(cell, widget, std::max(0, width - Self(cell)->room),
                                                least, natural);
}

void Finalize(GObject* object) {
    QvPictureText* self = reinterpret_cast<QvPictureText*>(object);
    if (self->picture)
        g_object_unref(self->picture);
    G_OBJECT_CLASS(qv_picture_text_parent_class)->finalize(object);
}

void qv_picture_text_class_init(QvPictureTextClass* type) {
    GTK_CELL_RENDERER_CLASS(type)->render = Render;
    GTK_CELL_RENDERER_CLASS(type)->get_preferred_width = PreferredWidth;
    GTK_CELL_RENDERER_CLASS(type)->get_preferred_height_for_width = PreferredHeightForWidth;
    G_OBJECT_CLASS(type)->finalize = Finalize;
}

void qv_picture_text_init(QvPictureText* self) {
    self->picture = nullptr;
    self->room = 0;
}

void SetPicture(GtkCellRenderer* cell, GdkPixbuf* picture) {
    QvPictureText* self = Self(cell);
    // The new pixbuf is referenced before the old one is released, so setting the same pixbuf
    // again does not free it.
    if (picture)
        g_object_ref(picture);
    if (self->picture)
        g_object_unref(self->picture);
    self->picture = picture;
}

} // namespace

PictureTextRenderer::PictureTextRenderer(int room)
    : wxDataViewTextRenderer(wxDataViewIconTextRenderer::GetDefaultType(), wxDATAVIEW_CELL_INERT),
      room_(room) {
    // The text cell the base made, not yet in a column, gives way to ours.
    GtkCellRenderer* plain = m_renderer;
    // The native cell is replaced while it belongs to no column yet, so no column keeps the old
    // one.
    m_renderer = GTK_CELL_RENDERER(g_object_new(qv_picture_text_get_type(), nullptr));
    Self(m_renderer)->room = room;
    // A floating reference on the old cell is sunk first, so the unref that follows releases it.
    g_object_ref_sink(plain);
    g_object_unref(plain);
    // Mode, alignment and ellipsizing are applied after the swap, so they reach the new cell.
    SetMode(wxDATAVIEW_CELL_INERT);
    SetAlignment(wxDVR_DEFAULT_ALIGNMENT);
    EnableEllipsize();
}

bool PictureTextRenderer::SetValue(const wxVariant& value) {
    value_ << value;
    g_object_set(m_renderer, "text", static_cast<const char*>(value_.GetText().utf8_str()),
                 nullptr);
    const wxBitmapBundle& bundle = value_.GetBitmapBundle();
    // An empty or invalid bundle yields a null picture, which clears the previous row's picture
    // instead of leaving it drawn.
    const wxBitmap picture = bundle.IsOk() ? bundle.GetBitmap(wxDefaultSize) : wxBitmap();
    SetPicture(m_renderer, picture.IsOk() ? picture.GetPixbuf() : nullptr);
    return true;
}

bool PictureTextRenderer::GetValue(wxVariant& value) const {
    value << value_;
    return true;
}

} // namespace qv
