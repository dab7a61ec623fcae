// The route sheet: the defaults, the pickets typed in place, the bill and
// its Итого row. The route, its edits, checks, figures and files are the
// model's (api.RouteSheet); this script draws them and passes on keys,
// pastes and files.
import { openSlots } from './slots.js';

const byId = (id) => document.getElementById(id);

// Rows drawn beyond the visible ones, so that scrolling shows no gap.
const kSpareRows = 20;
const kNewRouteName = 'Новая трасса';

// One ARIA grid drawn from a source of rows; only the rows in view are
// in the document, the others stand as the height of two spacers.
class Grid {
  constructor(element, captions, source) {
    this.element = element;
    this.source = source; // {count(), cells(row) -> [texts], messages(row) -> [texts] | null, rowMessage(row)}
    this.columns = captions.length;
    this.rowHeight = 0;
    this.element.setAttribute('aria-colcount', String(this.columns));
    this.table = document.createElement('table');
    this.table.setAttribute('role', 'presentation');
    const head = this.table.createTHead().insertRow();
    head.setAttribute('role', 'row');
    head.setAttribute('aria-rowindex', '1');
    captions.forEach((caption, k) => {
      const cell = document.createElement('th');
      cell.setAttribute('role', 'columnheader');
      cell.setAttribute('aria-colindex', String(k + 1));
      cell.textContent = caption;
      head.append(cell);
    });
    this.body = this.table.createTBody();
    this.foot = this.table.createTFoot();
    this.element.append(this.table);
    this.element.addEventListener('scroll', () => this.draw());
  }

  cellId(row, column) { return `${this.element.id}-${row}-${column}`; }

  // The rows in view, and those around them.
  range() {
    const count = this.source.count();
    if (!this.rowHeight) return [0, Math.min(count, 2 * kSpareRows)];
    const first = Math.max(0, Math.floor(this.element.scrollTop / this.rowHeight) - kSpareRows);
    const shown = Math.ceil(this.element.clientHeight / this.rowHeight) + 2 * kSpareRows;
    return [first, Math.min(count, first + shown)];
  }

  draw() {
    const count = this.source.count();
    this.element.setAttribute('aria-rowcount', String(count + 1 + (this.source.footer ? 1 : 0)));
    const [first, last] = this.range();
    const rows = [];
    const spacer = (height) => {
      const row = document.createElement('tr');
      row.className = 'spacer';
      row.setAttribute('aria-hidden', 'true');
      row.style.height = `${height}px`;
      return row;
    };
    if (first > 0) rows.push(spacer(first * this.rowHeight));
    for (let r = first; r < last; ++r) rows.push(this.drawRow(r, this.source.cells(r), r + 2));
    if (last < count && this.rowHeight) rows.push(spacer((count - last) * this.rowHeight));
    this.body.replaceChildren(...rows);
    if (this.source.footer) this.foot.replaceChildren(this.drawRow(-1, this.source.footer(), count + 2));
    if (!this.rowHeight && last > first) {
      this.rowHeight = this.body.rows[0].getBoundingClientRect().height || 0;
      if (this.rowHeight && last < count) this.draw();
    }
    this.drawn = [first, last];
  }

  drawRow(r, texts, index) {
    const row = document.createElement('tr');
    row.setAttribute('role', 'row');
    row.setAttribute('aria-rowindex', String(index));
    const messages = r >= 0 && this.source.messages ? this.source.messages(r) : null;
    const rowMessage = r >= 0 && this.source.rowMessage ? this.source.rowMessage(r) : '';
    if (r < 0) row.className = 'totals';
    if (rowMessage) {
      row.classList.add('failed');
      row.title = rowMessage;
    }
    texts.forEach((text, k) => {
      const cell = document.createElement('td');
      cell.setAttribute('role', k === 0 && r < 0 ? 'rowheader' : 'gridcell');
      cell.setAttribute('aria-colindex', String(k + 1));
      cell.id = r >= 0 ? this.cellId(r, k) : `${this.element.id}-totals-${k}`;
      cell.textContent = text;
      if (this.source.figure && this.source.figure[k]) cell.className = 'figure';
      const message = messages ? messages[k] : (k === 0 ? rowMessage : '');
      if (message) {
        cell.classList.add('bad');
        cell.setAttribute('aria-invalid', 'true');
        cell.title = message;
        cell.setAttribute('aria-describedby', this.describe(cell.id, message));
      }
      row.append(cell);
    });
    return row;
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

  // Scrolls so that the row is in view, and draws it.
  reveal(row) {
    if (!this.rowHeight) return;
    const top = row * this.rowHeight;
    const view = this.element;
    const header = this.table.tHead.getBoundingClientRect().height;
    if (top < view.scrollTop) view.scrollTop = top;
    else if (top + this.rowHeight + header > view.scrollTop + view.clientHeight)
      view.scrollTop = top + this.rowHeight + header - view.clientHeight;
    this.draw();
  }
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
  const columns = api.routeColumnNames();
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
    cells: (r) => (r < sheet.rowCount() ? sheet.row(r) : columns.map(() => '')),
    messages: (r) => (r < sheet.rowCount() ? columns.map((_, k) => sheet.cellMessage(r, k)) : null),
  });
  const bill = new Grid(byId('bill'), api.billCaptions(), {
    count: () => sheet.sectionCount(),
    cells: (r) => sheet.section(r).texts,
    rowMessage: (r) => sheet.section(r).message,
    footer: () => sheet.totals(),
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
  }

  // --- Drawing ----------------------------------------------------------
  function showActive() {
    for (const old of byId('pickets').querySelectorAll('.active')) old.classList.remove('active');
    const cell = pickets.cell(active.row, active.column);
    if (cell) {
      cell.classList.add('active');
      byId('pickets').setAttribute('aria-activedescendant', cell.id);
    }
    cellMessage.textContent = active.row < sheet.rowCount() ? sheet.cellMessage(active.row, active.column) : '';
    placeEditor(cell);
  }

  function drawAll() {
    pickets.draw();
    bill.draw();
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
    drawAll();
    slots.keep(slotName, () => sheet.routeFile(), sheet.fileName());
  }

  function loaded(name) {
    slotName = name || kNewRouteName;
    active = { row: 0, column: 0 };
    showDefaults();
    byId('pickets').scrollTop = 0;
    byId('bill').scrollTop = 0;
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

  function placeEditor(cell) {
    const label = `${columns[active.column]}, строка ${active.row + 1}`;
    editor.setAttribute('aria-label', editing || !cell ? label : `${label}: ${cell.textContent}`);
    editor.inputMode = numberColumns[active.column] ? 'decimal' : 'text';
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
    placeEditor(pickets.cell(active.row, active.column));
    focusGrid();
    editor.setSelectionRange(editor.value.length, editor.value.length);
  }

  function finishEditing(keep) {
    if (!editing) return;
    const text = editor.value;
    editing = false;
    editor.value = '';
    editor.classList.add('idle');
    if (keep) changed(sheet.setCell(active.row, active.column, text));
    drawAll();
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
    changed(sheet.paste(text, active.row, active.column));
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
