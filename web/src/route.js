// The route sheet: the defaults, the pickets typed in place, the bill and
// its Итого row. The route, its edits, checks, figures and files are the
// model's (api.RouteSheet); this script draws them and passes on keys,
// pastes and files.
import { openSlots } from './slots.js';
import { billPdf, billXlsx } from './bill-exports.js';

const byId = (id) => document.getElementById(id);

// Rows drawn beyond the visible ones, so that scrolling shows no gap.
const kSpareRows = 4;
const kNewRouteName = 'Новая трасса';

// One ARIA grid drawn from a source of rows; only the rows in view (and a
// few around them) are in the document, the others stand as the height of
// two spacers. A drawn row stays as it is until its row changes: an edit
// redraws the rows it reached, a scroll the rows it brings in, and a cell
// is written only when its text or message differs. The geometry is read
// once and then kept (the scroll position from the scroll events, the
// view's height from a resize observer), so that drawing never makes the
// browser lay the page out before its next frame.
class Grid {
  constructor(element, captions, source) {
    this.element = element;
    // {count(), row(r) -> {texts, messages: [texts] | null, message}, footer() -> texts, figure: [bool],
    //  footerSpan: the footer's column whose text may run over the empty cells after it}
    this.source = source;
    this.columns = captions.length;
    this.rowHeight = 0;
    this.headerHeight = 0;
    this.scrollTop = 0;
    this.viewHeight = 0;
    this.first = 0;
    this.rows = []; // the drawn rows, from `first` on
    this.table = document.createElement('table');
    this.table.setAttribute('role', 'presentation');
    this.head = this.table.createTHead().insertRow();
    this.head.setAttribute('role', 'row');
    this.head.setAttribute('aria-rowindex', '1');
    this.setCaptions(captions);
    this.body = this.table.createTBody();
    this.before = this.spacer();
    this.after = this.spacer();
    this.body.append(this.before, this.after);
    this.foot = this.table.createTFoot();
    if (source.footer) this.footer = this.newRow(-1);
    this.element.append(this.table);
    this.element.addEventListener('scroll', () => {
      this.scrollTop = this.element.scrollTop;
      this.draw([]);
    });
    new ResizeObserver(() => {
      this.viewHeight = this.element.clientHeight;
      this.headerHeight = this.table.tHead.offsetHeight;
      this.draw([]);
    }).observe(this.element);
  }

  // The column headers; columns put in or taken out (the route's text
  // columns) draw every row afresh.
  setCaptions(captions) {
    if (this.head.cells.length === captions.length
        && captions.every((caption, k) => this.head.cells[k].textContent === caption)) return;
    this.columns = captions.length;
    this.element.setAttribute('aria-colcount', String(this.columns));
    this.head.replaceChildren(...captions.map((caption, k) => {
      const cell = document.createElement('th');
      cell.setAttribute('role', 'columnheader');
      cell.setAttribute('aria-colindex', String(k + 1));
      cell.textContent = caption;
      return cell;
    }));
    for (const row of this.rows) row.remove();
    this.rows = [];
  }

  spacer() {
    const row = document.createElement('tr');
    row.className = 'spacer';
    row.setAttribute('aria-hidden', 'true');
    return row;
  }

  cellId(row, column) { return `${this.element.id}-${row}-${column}`; }

  // The rows in view, and those around them.
  range(count) {
    if (!this.rowHeight || !this.viewHeight) return [0, Math.min(count, 2 * kSpareRows)];
    const first = Math.max(0, Math.floor(this.scrollTop / this.rowHeight) - kSpareRows);
    const shown = Math.ceil(this.viewHeight / this.rowHeight) + 2 * kSpareRows;
    return [Math.min(first, count), Math.min(count, first + shown)];
  }

  // Draws the rows in view. `changed` lists the [from, to) spans of rows
  // whose content changed and that are read again; none given: every row.
  draw(changed) {
    const count = this.source.count();
    this.element.setAttribute('aria-rowcount', String(count + 1 + (this.footer ? 1 : 0)));
    const [first, last] = this.range(count);
    const stale = (r) => !changed || changed.some(([from, to]) => r >= from && r < to);
    const kept = new Map();
    this.rows.forEach((row, i) => kept.set(this.first + i, row));
    const rows = [];
    let moved = this.first !== first || this.rows.length !== last - first;
    for (let r = first; r < last; ++r) {
      let row = kept.get(r);
      if (row) {
        kept.delete(r);
        if (stale(r)) this.fill(row, r);
      } else {
        row = this.newRow(r);
        this.fill(row, r);
        moved = true;
      }
      rows.push(row);
    }
    this.first = first;
    this.rows = rows;
    if (moved) {
      // The rows kept stay in place: only those scrolled in are put in.
      for (const row of kept.values()) row.remove();
      let previous = this.before;
      for (const row of rows) {
        if (previous.nextSibling !== row) previous.after(row);
        previous = row;
      }
    }
    setHeight(this.before, first * this.rowHeight);
    setHeight(this.after, this.rowHeight ? (count - last) * this.rowHeight : 0);
    if (this.footer) this.fillTexts(this.footer, this.source.footer(), null, '');
    if (!this.rowHeight && rows.length) {
      // Once, with the first rows: the height every row has.
      this.rowHeight = rows[0].getBoundingClientRect().height || 0;
      this.headerHeight = this.table.tHead.offsetHeight;
      this.viewHeight = this.element.clientHeight;
      if (this.rowHeight) this.draw([]);
    }
  }

  newRow(r) {
    const row = document.createElement('tr');
    row.setAttribute('role', 'row');
    for (let k = 0; k < this.columns; ++k) {
      const cell = document.createElement('td');
      cell.setAttribute('role', k === 0 && r < 0 ? 'rowheader' : 'gridcell');
      cell.setAttribute('aria-colindex', String(k + 1));
      if (this.source.figure && this.source.figure[k]) cell.className = 'figure';
      if (r < 0) cell.id = `${this.element.id}-totals-${k}`;
      if (r < 0 && k === this.source.footerSpan) {
        // As the window spans it: the text stands over the next cells, left
        // empty, and widens no column.
        cell.className = 'spanning';
        cell.append(document.createElement('span'));
      }
      row.append(cell);
    }
    if (r < 0) {
      row.className = 'totals';
      this.foot.append(row);
    }
    return row;
  }

  fill(row, r) {
    const index = String(r + 2);
    if (row.getAttribute('aria-rowindex') !== index) {
      row.setAttribute('aria-rowindex', index);
      [...row.cells].forEach((cell, k) => { cell.id = this.cellId(r, k); });
    }
    const { texts, messages, message } = this.source.row(r);
    this.fillTexts(row, texts, messages, message);
  }

  // A row's texts, and the messages of its bad cells (or of the whole row).
  fillTexts(row, texts, messages, rowMessage) {
    row.classList.toggle('failed', Boolean(rowMessage));
    if (row.title !== rowMessage) row.title = rowMessage;
    texts.forEach((text, k) => {
      const cell = row.cells[k];
      const holder = cell.firstElementChild || cell;
      if (holder.textContent !== text) holder.textContent = text;
      const message = messages ? messages[k] : (k === 0 ? rowMessage : '');
      const note = message ? `${cell.id}-message` : null;
      if (cell.title === message && cell.getAttribute('aria-describedby') === note) return;
      cell.title = message;
      cell.classList.toggle('bad', Boolean(message));
      if (message) {
        cell.setAttribute('aria-invalid', 'true');
        cell.setAttribute('aria-describedby', this.describe(cell.id, message));
      } else {
        cell.removeAttribute('aria-invalid');
        cell.removeAttribute('aria-describedby');
      }
    });
  }

  // A message the cell is described by: an element of its own, outside
  // the grid, so that the cell reads its text and then what is wrong.
  describe(cellId, message) {
    const id = `${cellId}-message`;
    let note = document.getElementById(id);
    if (!note) {
      note = document.createElement('span');
      note.id = id;
      byId('grid-messages').append(note);
    }
    note.textContent = message;
    return id;
  }

  cell(row, column) { return document.getElementById(this.cellId(row, column)); }

  scrollToTop() {
    this.element.scrollTop = 0;
    this.scrollTop = 0;
  }

  // Scrolls so that the row is in view, and draws the rows it brings in.
  reveal(row) {
    if (!this.rowHeight) return;
    const top = row * this.rowHeight;
    const bottom = top + this.rowHeight + this.headerHeight;
    let scrollTop = this.scrollTop;
    if (top < scrollTop) scrollTop = top;
    else if (bottom > scrollTop + this.viewHeight) scrollTop = bottom - this.viewHeight;
    if (scrollTop === this.scrollTop) return;
    this.element.scrollTop = scrollTop;
    this.scrollTop = this.element.scrollTop;
    this.draw([]);
  }
}

function setHeight(spacer, height) {
  const text = `${height}px`;
  if (spacer.style.height !== text) spacer.style.height = text;
}

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The route's name without its folder and suffix, for the files offered.
function baseName(fileName) {
  const name = (fileName || 'трасса').split(/[\\/]/).pop();
  return name.replace(/\.(csv|zroute)$/i, '') || 'трасса';
}

export function bindRoute(api) {
  const sheet = new api.RouteSheet();
  // The pickets table's columns: the route's, then its text columns.
  let columns = api.routeColumnNames();
  const numberColumns = api.numberColumns();
  const words = api.routeWords();
  const message = byId('route-message');
  const cellMessage = byId('cell-message');
  const slots = openSlots();
  let slotName = kNewRouteName;
  let active = { row: 0, column: 0 };

  const pickets = new Grid(byId('pickets'), columns, {
    // One empty row after the last: typing there adds a picket.
    count: () => sheet.rowCount() + 1,
    row: (r) => (r < sheet.rowCount()
      ? { texts: sheet.row(r), messages: sheet.rowMessages(r), message: '' }
      : { texts: columns.map(() => ''), messages: null, message: '' }),
  });
  const bill = new Grid(byId('bill'), api.billCaptions(), {
    count: () => sheet.sectionCount(),
    row: (r) => sheet.section(r),
    footer: () => sheet.totals(),
    footerSpan: api.shortfallColumn(),
    figure: api.figureBillColumns(),
  });

  // --- The defaults -----------------------------------------------------
  const defaultFields = [...byId('route-defaults').querySelectorAll('input[data-column]')];
  const pipeRadios = [...document.querySelectorAll('input[name="route-pipe"]')];
  const wells = byId('route-wells');
  const kPipeColumn = 6;
  const kWellsColumn = 7;
  for (const field of defaultFields) {
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.inputMode = 'decimal';
    field.addEventListener('input', () => changed(sheet.setDefault(Number(field.dataset.column), field.value)));
  }
  for (const radio of pipeRadios)
    radio.addEventListener('change', () => changed(sheet.setDefault(kPipeColumn, radio.value === 'steel' ? words.steel : words.plastic)));
  wells.addEventListener('change', () => changed(sheet.setDefault(kWellsColumn, wells.checked ? words.yes : words.no)));
  // The object's data and the bill's decimals, kept with the route.
  const titleFields = [...byId('route-defaults').querySelectorAll('input[data-title]')];
  const decimals = byId('route-decimals');
  for (const field of titleFields) {
    field.autocomplete = 'off';
    field.addEventListener('input', () => changed(sheet.setTitle(Number(field.dataset.title), field.value)));
  }
  decimals.addEventListener('change', () => changed(sheet.setDecimals(Number(decimals.value))));

  function showDefaults() {
    for (const field of defaultFields) {
      const column = Number(field.dataset.column);
      const text = sheet.defaultText(column);
      if (field.value !== text) field.value = text;
      const bad = sheet.defaultMessage(column);
      field.title = bad;
      if (bad) field.setAttribute('aria-invalid', 'true');
      else field.removeAttribute('aria-invalid');
    }
    const steel = sheet.defaultText(kPipeColumn).trim().toLowerCase() === words.steel;
    pipeRadios[steel ? 1 : 0].checked = true;
    wells.checked = sheet.defaultText(kWellsColumn).trim().toLowerCase() === words.yes;
    for (const field of titleFields) {
      const text = sheet.titleText(Number(field.dataset.title));
      if (field.value !== text) field.value = text;
    }
    decimals.value = String(sheet.decimals());
  }

  // --- Drawing ----------------------------------------------------------
  function showActive() {
    for (const old of byId('pickets').querySelectorAll('.active')) old.classList.remove('active');
    const cell = pickets.cell(active.row, active.column);
    if (cell) {
      cell.classList.add('active');
      byId('pickets').setAttribute('aria-activedescendant', cell.id);
    }
    // As the window's status bar: the cell's message, else, in a text
    // column, what it is, else what the last paste or the opened route said
    // of its columns.
    const text = (active.row < sheet.rowCount() ? sheet.cellMessage(active.row, active.column) : '') ||
      sheet.columnNotice(active.column) || sheet.notice();
    if (cellMessage.textContent !== text) cellMessage.textContent = text;
    labelEditor(cell);
    placeEditorSoon();
  }

  // The rows an edit reached are drawn again; with rows put in or taken
  // out, or the defaults changed, every row in view.
  function drawAll(change) {
    const names = sheet.columnNames();
    if (names.length !== columns.length || names.some((name, k) => name !== columns[k])) {
      columns = names;
      pickets.setCaptions(columns);
      change = null;
      if (active.column >= columns.length) active.column = columns.length - 1;
    }
    if (!change || change.whole || change.inserted !== change.removed) {
      pickets.draw();
      bill.draw();
    } else {
      pickets.draw(change.bottom >= change.top ? [[change.top, change.bottom + 1]] : []);
      bill.draw([[change.firstSection, change.firstSection + change.newSections]]);
    }
    showActive();
    byId('route-undo').disabled = !sheet.canUndo();
    byId('route-redo').disabled = !sheet.canRedo();
    byId('route-name').textContent = sheet.fileName() ? `— ${sheet.fileName()}` : '';
    document.body.dataset.sections = String(sheet.sectionCount());
  }

  // After every change of the route: the tables drawn again (only the rows
  // in view), the work kept in its slot.
  function changed(change) {
    if (!change.changed) return;
    if (change.whole) showDefaults();
    drawAll(change);
    slots.keep(slotName, () => sheet.routeFile(), sheet.fileName());
  }

  function loaded(name) {
    slotName = name || kNewRouteName;
    active = { row: 0, column: 0 };
    showDefaults();
    pickets.scrollToTop();
    bill.scrollToTop();
    drawAll();
  }

  // --- Editing in place -------------------------------------------------
  // One input over the active cell holds the keyboard's focus while the
  // grid is active: transparent until a character lands in it, then shown
  // as the cell's editor with that character. The focus never moves when
  // the typing starts, so no key, layout, dead key or input method loses
  // its first character, as in a spreadsheet.
  const grid = byId('pickets');
  const editor = document.createElement('input');
  editor.className = 'cell-editor idle';
  editor.autocomplete = 'off';
  editor.spellcheck = false;
  grid.append(editor);
  let editing = false;

  function labelEditor(cell) {
    const label = `${columns[active.column]}, строка ${active.row + 1}`;
    editor.setAttribute('aria-label', editing || !cell ? label : `${label}: ${cell.textContent}`);
    editor.inputMode = numberColumns[active.column] ? 'decimal' : 'text';
  }

  // The editor is put over the active cell when the frame is drawn: its
  // place is read once the page is laid out for that frame anyway.
  let placing = 0;
  function placeEditorSoon() {
    if (!placing) placing = requestAnimationFrame(() => {
      placing = 0;
      placeEditor(pickets.cell(active.row, active.column));
    });
  }

  function placeEditor(cell) {
    if (!cell) return;
    const box = grid.getBoundingClientRect();
    const place = cell.getBoundingClientRect();
    editor.style.top = `${place.top - box.top - grid.clientTop + grid.scrollTop}px`;
    editor.style.left = `${place.left - box.left - grid.clientLeft + grid.scrollLeft}px`;
    editor.style.width = `${place.width}px`;
    editor.style.height = `${place.height}px`;
  }

  function moveTo(row, column) {
    active = {
      row: Math.max(0, Math.min(row, sheet.rowCount())),
      column: Math.max(0, Math.min(column, columns.length - 1)),
    };
    pickets.reveal(active.row);
    showActive();
  }

  const focusGrid = () => editor.focus({ preventScroll: true });
  grid.addEventListener('focus', focusGrid);

  function startEditing(text) {
    editing = true;
    editor.classList.remove('idle');
    if (text !== null) editor.value = text;
    labelEditor(pickets.cell(active.row, active.column));
    placeEditorSoon();
    focusGrid();
    editor.setSelectionRange(editor.value.length, editor.value.length);
  }

  function finishEditing(keep) {
    if (!editing) return;
    const text = editor.value;
    editing = false;
    editor.value = '';
    editor.classList.add('idle');
    const change = keep ? sheet.setCell(active.row, active.column, text) : { changed: false };
    if (change.changed) changed(change);
    else showActive();
  }

  // What lands in the idle input starts the editing with it; a composition
  // is shown from its start.
  editor.addEventListener('input', () => { if (!editing) startEditing(null); });
  editor.addEventListener('compositionstart', () => { if (!editing) startEditing(null); });
  editor.addEventListener('blur', () => finishEditing(true));

  const currentText = () => (active.row < sheet.rowCount() ? sheet.row(active.row)[active.column] : '');
  const moves = {
    ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1], Enter: [1, 0], Tab: [0, 1],
  };

  grid.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return; // the page's commands
    let move = moves[event.key];
    if (editing) {
      if (event.key === 'Escape') {
        event.preventDefault();
        finishEditing(false);
        return;
      }
      // Left and right move the caret inside the text being typed.
      if (!move || event.key === 'ArrowLeft' || event.key === 'ArrowRight') return;
      event.preventDefault();
      finishEditing(true);
    } else if (event.key === 'F2') {
      event.preventDefault();
      startEditing(currentText());
      return;
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
      event.preventDefault();
      changed(sheet.clearCells(active.row, active.column, active.row, active.column));
      return;
    }
    if (!move) return; // a character: it goes into the idle input as typed
    event.preventDefault();
    if (event.shiftKey && (event.key === 'Tab' || event.key === 'Enter')) move = [-move[0], -move[1]];
    moveTo(active.row + move[0], active.column + move[1]);
    focusGrid();
  });
  grid.addEventListener('mousedown', (event) => {
    const cell = event.target.closest('td[role="gridcell"]');
    if (!cell) return;
    const [, row, column] = cell.id.match(/-(\d+)-(\d+)$/).map(Number);
    event.preventDefault();
    finishEditing(true);
    moveTo(row, column);
    focusGrid();
  });
  grid.addEventListener('dblclick', (event) => {
    if (!editing && event.target.closest('td[role="gridcell"]')) startEditing(currentText());
  });

  // A block from a spreadsheet lands where the user clicked; a plain text
  // pasted while a cell is typed goes into that cell.
  grid.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (editing && !/[\t\n\r]/.test(text)) return;
    event.preventDefault();
    finishEditing(false);
    const change = sheet.paste(text, active.row, active.column);
    if (change.changed) changed(change);
    else showActive(); // what the paste said of its columns
    focusGrid();
  });

  // --- Commands ---------------------------------------------------------
  const undoRedo = (undo) => {
    finishEditing(true);
    const change = undo ? sheet.undo() : sheet.redo();
    if (!change.changed) return;
    changed(change);
    if (!change.whole) moveTo(change.row, change.column);
  };
  const save = () => {
    finishEditing(true);
    download(sheet.routeFile(), `${baseName(sheet.fileName())}.zroute`, 'application/json');
  };
  const exportBill = () => {
    finishEditing(true);
    const outcome = sheet.billCsv();
    message.textContent = outcome.message;
    if (!outcome.message) download(outcome.bytes, `${baseName(sheet.fileName())} — ведомость.csv`, 'text/csv');
  };
  const exportBillAs = (write, suffix, type) => async () => {
    finishEditing(true);
    const outcome = await write(api, sheet);
    message.textContent = outcome.message;
    if (!outcome.message) download(outcome.bytes, `${baseName(sheet.fileName())} — ведомость.${suffix}`, type);
  };
  const exportXlsx = exportBillAs(billXlsx, 'xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
  const exportPdf = exportBillAs(billPdf, 'pdf', 'application/pdf');
  const insertRow = () => { finishEditing(true); changed(sheet.insertRows(active.row, 1)); };
  const removeRow = () => { finishEditing(true); changed(sheet.removeRows(active.row, 1)); };
  const newRoute = () => {
    finishEditing(true);
    sheet.clear();
    message.textContent = '';
    loaded(kNewRouteName);
  };

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const outcome = sheet.open(bytes, file.name);
    message.textContent = outcome.message;
    if (!outcome.message) loaded(file.name);
  }

  const picker = byId('route-file');
  byId('route-open').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    if (picker.files.length) openFile(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) openFile(file);
  });
  byId('route-save').addEventListener('click', save);
  byId('route-export').addEventListener('click', exportBill);
  byId('route-export-xlsx').addEventListener('click', exportXlsx);
  byId('route-export-pdf').addEventListener('click', exportPdf);
  byId('route-undo').addEventListener('click', () => undoRedo(true));
  byId('route-redo').addEventListener('click', () => undoRedo(false));
  byId('route-insert').addEventListener('click', insertRow);
  byId('route-remove').addEventListener('click', removeRow);
  byId('route-new').addEventListener('click', newRoute);

  document.addEventListener('keydown', (event) => {
    const inDefaults = byId('route-defaults').contains(event.target);
    const inRoute = byId('route').contains(event.target) || event.target === document.body;
    if (!inRoute) return;
    const key = event.key.toLowerCase();
    const ctrl = event.ctrlKey || event.metaKey;
    let command = null;
    if (ctrl && !event.altKey) {
      // The default fields keep their own undo of what is typed in them.
      if ((key === 'z' || key === 'я') && !inDefaults) command = () => undoRedo(!event.shiftKey);
      else if ((key === 'y' || key === 'н') && !inDefaults) command = () => undoRedo(false);
      else if (key === 's' || key === 'ы') command = save;
      else if (key === 'e' || key === 'у') command = exportBill;
      else if (key === 'o' || key === 'щ') command = () => picker.click();
    } else if (event.altKey && !ctrl) {
      if (event.key === 'Insert') command = insertRow;
      else if (event.key === 'Delete') command = removeRow;
      else if (event.shiftKey && event.code === 'KeyN') command = newRoute;
      else if (event.shiftKey && event.code === 'KeyX') command = exportXlsx;
      else if (event.shiftKey && event.code === 'KeyP') command = exportPdf;
    }
    if (!command) return;
    event.preventDefault();
    command();
  });

  // --- Unsaved work offered back ----------------------------------------
  slots.list().then((kept) => {
    const list = byId('restore-list');
    for (const slot of kept) {
      const item = document.createElement('li');
      const when = new Date(slot.keptAt).toLocaleString('ru-RU');
      item.append(`«${slot.name}», ${when} `);
      const restore = document.createElement('button');
      restore.type = 'button';
      restore.textContent = 'Восстановить';
      restore.addEventListener('click', () => {
        const outcome = sheet.restore(slot.bytes, slot.fileName);
        message.textContent = outcome.message;
        if (!outcome.message) loaded(slot.name);
      });
      const forget = document.createElement('button');
      forget.type = 'button';
      forget.textContent = 'Удалить';
      forget.addEventListener('click', () => {
        slots.forget(slot.name);
        item.remove();
        if (!list.children.length) byId('restore').hidden = true;
      });
      item.append(restore, ' ', forget);
      list.append(item);
    }
    byId('restore').hidden = kept.length === 0;
    document.body.dataset.slotsListed = 'true';
  });

  loaded(kNewRouteName);
}
