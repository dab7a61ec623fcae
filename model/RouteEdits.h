// The edits of a route's rows, each a plain value that applied to a
// document gives back its inverse, so that undo and redo mean the same in
// every front end: undo applies the inverse, redo the edit again.
//
// An edit takes rows out at a place, puts rows in there, then writes cells.
// Typing a cell, pasting or clearing a block, inserting and deleting rows
// are all edits of that one shape, and so are their inverses:
//
//   RouteEdit edit = SetCells(document, {{4, 0, "ПК3+00"}, {4, 1, "1,8"}});
//   EditReach reach = Reach(document, edit);    // what to recompute
//   RouteEdit undo = Apply(document, edit).inverse;
//   Apply(document, undo);                      // the document as it was
//
// The reach says which rows and cells change and which sections of the
// bill (section i runs from row i to row i + 1 and takes its parameters
// from row i): the sections outside it keep their figures, so a front end
// recomputes only the sections inside.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RouteDocument.h"

namespace zemras::route {

// A cell and the text it gets.
struct CellText {
    int row = 0;
    int column = 0;
    std::string text;
};

// At row `at`, `removed` rows are taken out and `inserted` put in their
// place; then `cells` are written, their rows counted after that change.
// The route's text columns become `textColumns`, when given: columns put in
// are there for the cells, columns taken out go after them. A cell's
// column counts the route's columns, then its text columns
// (RouteDocument.h's RowText); a text cell touches no section.
struct RouteEdit {
    int at = 0;
    int removed = 0;
    RouteRows inserted;
    std::optional<std::vector<std::string>> textColumns;
    std::vector<CellText> cells;
};

// Cells written with new texts: a typed cell, a pasted block, cleared
// cells. A cell below the last row first appends the empty rows it needs.
RouteEdit SetCells(const RouteDocument& document, std::vector<CellText> cells);
// Empty rows put in before `row` (at the row count: added at the end).
RouteEdit InsertRows(int row, int count);
// Rows taken out from `row` on.
RouteEdit RemoveRows(int row, int count);

// What an edit changes in a document, known before it is applied.
struct EditReach {
    // Rows [at, at + removed) give way to `inserted` rows at `at`.
    int at = 0;
    int removed = 0;
    int inserted = 0;
    // The written cells' bounding block, in the rows after the change;
    // no cells: bottom < top.
    int top = 0;
    int bottom = -1;
    int left = 0;
    int right = -1;
    // Sections [firstSection, firstSection + oldSections) give way to
    // [firstSection, firstSection + newSections); every other section has
    // the same two rows as before, moved by the rows taken out or put in.
    int firstSection = 0;
    int oldSections = 0;
    int newSections = 0;
};

// Whether the edit's rows and cells lie within the document.
bool Fits(const RouteDocument& document, const RouteEdit& edit);
// Raises std::out_of_range for an edit that does not fit.
EditReach Reach(const RouteDocument& document, const RouteEdit& edit);

struct AppliedEdit {
    RouteEdit inverse;
    EditReach reach;
};
// Raises std::out_of_range for an edit that does not fit, leaving the
// document as it was. The edit's rows and texts move into the document,
// those it replaces into the inverse: an edit kept for redo is applied as
// a copy, or an undo stack keeps the one edit to apply next, its inverse
// in turn (the inverse of an edit's inverse does what the edit did).
AppliedEdit Apply(RouteDocument& document, RouteEdit edit);

}  // namespace zemras::route
