// The bill as XLSX and PDF, written from what the route model describes
// (web/api/SheetsBindings.cpp): the workbook's cells and print setup through
// ExcelJS, the printed sheets' lines, shapes and texts through pdf-lib with
// Liberation Sans embedded. Nothing here decides a place, a text or a
// format: each writer puts down what it is given, as the desktop's
// libxlsxwriter and QPainter back ends do.
import ExcelJS from 'exceljs/dist/exceljs.bare.min.js';
import fontkit from '@pdf-lib/fontkit';
import {
  PDFArray, PDFDocument, PDFHexString, PDFNumber, PDFOperator, PDFOperatorNames, LineCapStyle, LineJoinStyle, appendBezierCurve, beginText, closePath,
  concatTransformationMatrix, endText, fill, fillAndStroke, lineTo, moveTo, popGraphicsState,
  pushGraphicsState, rectangle, setDashPattern, setFillingRgbColor, setFontAndSize, setGraphicsState,
  setLineCap, setLineJoin, setLineWidth, setStrokingRgbColor, setTextMatrix, stroke,
} from 'pdf-lib';
import regularFont from 'zemras-pdf-font-regular';
import boldFont from 'zemras-pdf-font-bold';

// Today as the bill's date shows it when the route has none: "25.12.2026".
export function today(now = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return `${two(now.getDate())}.${two(now.getMonth() + 1)}.${now.getFullYear()}`;
}

// --- The workbook ---------------------------------------------------------

const kInchesPerMillimetre = 1 / 25.4;
const kA4Paper = 9;

function columnLetters(column) {
  let letters = '';
  for (let n = column + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

// A column's width as the file stores it: the width the spreadsheet shows,
// in digits of 7 pixels, with the cell's 5 pixels of padding, in 1/256 of
// a digit (as libxlsxwriter stores it).
function storedWidth(width) {
  const kDigit = 7;
  const kPadding = 5;
  const pixels = width < 1 ? Math.trunc(width * (kDigit + kPadding) + 0.5) : Math.trunc(width * kDigit + 0.5) + kPadding;
  return Math.trunc((pixels / kDigit) * 256) / 256;
}

function cellStyle(format, fontName) {
  const style = { font: { name: fontName, size: format.fontPoints, bold: format.bold || undefined } };
  const alignment = {};
  if (format.wrap) alignment.wrapText = true;
  if (format.centred) Object.assign(alignment, { horizontal: 'center', vertical: 'middle' });
  if (Object.keys(alignment).length) style.alignment = alignment;
  if (format.framed) {
    const thin = { style: 'thin' };
    style.border = { top: thin, left: thin, bottom: thin, right: thin };
  }
  if (format.numberFormat) style.numFmt = format.numberFormat;
  return style;
}

// ExcelJS gives every workbook Calibri 11 as its base font (that of the
// cells without a font of their own, and the measure of the columns'
// widths): the workbook's own takes its place once the styles are made.
function withBaseFont(book, font) {
  const prepare = book.xlsx.prepareModel.bind(book.xlsx);
  book.xlsx.prepareModel = (model, options) => {
    prepare(model, options);
    const { styles } = model;
    if (styles.model && styles.model.fonts && styles.map && styles.map.font) {
      styles.model.fonts[0] = styles.map.font.toXml(font);
    }
  };
}

// {bytes} of the workbook, or {message} when the bill cannot be computed.
export async function billXlsx(api, sheet) {
  const described = api.billWorkbook(sheet, today());
  if (described.message) return { message: described.message };
  const book = new ExcelJS.Workbook();
  book.creator = 'ЗЕМРАС';
  withBaseFont(book, { name: described.fontName, size: described.fontPoints, family: 2 });
  const print = described.print;
  const pageSetup = {
    orientation: print.landscape ? 'landscape' : 'portrait',
    margins: {
      left: print.leftMargin * kInchesPerMillimetre, right: print.rightMargin * kInchesPerMillimetre,
      top: print.topMargin * kInchesPerMillimetre, bottom: print.bottomMargin * kInchesPerMillimetre,
      // The header's margin is the spreadsheet's usual one: the bill has none.
      header: 0.3, footer: print.footerMargin * kInchesPerMillimetre,
    },
    pageOrder: print.acrossThenDown ? 'overThenDown' : 'downThenOver',
  };
  if (print.a4) pageSetup.paperSize = kA4Paper;
  if (print.repeatedRowsFirst >= 0) pageSetup.printTitlesRow = `${print.repeatedRowsFirst + 1}:${print.repeatedRowsLast + 1}`;
  if (print.repeatedColumnsFirst >= 0) {
    pageSetup.printTitlesColumn = `${columnLetters(print.repeatedColumnsFirst)}:${columnLetters(print.repeatedColumnsLast)}`;
  }
  const views = [];
  if (described.frozenRows || described.frozenColumns) {
    views.push({ state: 'frozen', xSplit: described.frozenColumns, ySplit: described.frozenRows });
  }
  const page = book.addWorksheet(described.sheetName, {
    pageSetup, views, headerFooter: print.footer ? { oddFooter: print.footer } : undefined,
  });
  // ExcelJS keeps its own base font: the columns get the workbook's for
  // any cell typed into them later, before the cells get their own.
  described.columnWidths.forEach((width, k) => {
    const column = page.getColumn(k + 1);
    column.width = storedWidth(width);
    column.font = { name: described.fontName, size: described.fontPoints };
  });
  const styles = new Map();
  for (const cell of described.cells) {
    const key = JSON.stringify(cell.format);
    if (!styles.has(key)) styles.set(key, cellStyle(cell.format, described.fontName));
    const target = page.getCell(cell.row + 1, cell.column + 1);
    if (cell.number) target.value = Number(cell.text);
    else if (cell.text) target.value = cell.text;
    target.style = styles.get(key);
  }
  for (const { row, points } of described.rowHeights) page.getRow(row + 1).height = points;
  return { bytes: new Uint8Array(await book.xlsx.writeBuffer()) };
}

// --- The PDF ----------------------------------------------------------------

// A pen's dashes as the desktop's painter makes them: 4 on, 2 off, in
// widths of the pen (the thinnest pen counting as one pixel).
function dashesOf(pen) {
  const unit = Math.max(pen.width, 1);
  return pen.dashed ? [4 * unit, 2 * unit] : [];
}

const kEllipseKappa = 0.5522847498;

// An embedded font with each letter's glyph and advance (in thousandths
// of its size) found once: the font has no layout tables, so a text's
// glyphs are its letters' one by one.
class Face {
  constructor(font) {
    this.font = font;
    this.letters = new Map();
  }

  letter(letter) {
    let found = this.letters.get(letter);
    if (!found) {
      found = { glyph: this.font.encodeText(letter).asString(), width: this.font.widthOfTextAtSize(letter, 1000) };
      this.letters.set(letter, found);
    }
    return found;
  }
}

class SheetPainter {
  constructor(document, faces, page, layout) {
    this.document = document;
    this.page = page;
    this.faces = faces;
    this.fontKeys = new Map();
    this.opacityKeys = new Map();
    const k = layout.pointsPerPixel;
    // Device pixels, y down, from the painted rectangle's corner.
    page.pushOperators(pushGraphicsState(),
      concatTransformationMatrix(k, 0, 0, -k, layout.left * k, layout.height - layout.top * k),
      setLineCap(LineCapStyle.Projecting), setLineJoin(LineJoinStyle.Bevel));
  }

  finish() { this.page.pushOperators(popGraphicsState()); }

  opacity(alpha, stroking) {
    const key = `${stroking ? 'CA' : 'ca'}${alpha}`;
    if (!this.opacityKeys.has(key)) {
      const state = this.document.context.obj({ Type: 'ExtGState', [stroking ? 'CA' : 'ca']: alpha / 255 });
      this.opacityKeys.set(key, this.page.node.newExtGState('GS', state));
    }
    return setGraphicsState(this.opacityKeys.get(key));
  }

  colour(color, stroking) {
    const set = stroking ? setStrokingRgbColor : setFillingRgbColor;
    const ops = [set(color.red / 255, color.green / 255, color.blue / 255)];
    if (color.alpha !== 255) ops.push(this.opacity(color.alpha, stroking));
    return ops;
  }

  penOps(pen) {
    return [...this.colour(pen.color, true), setLineWidth(pen.width), setDashPattern(dashesOf(pen), 0)];
  }

  // The outline already appended, painted by its pen and fill.
  paintOutline(outline, pen, fillColour) {
    if (!pen && !fillColour) return;
    const ops = [pushGraphicsState()];
    if (pen) ops.push(...this.penOps(pen));
    if (fillColour) ops.push(...this.colour(fillColour, false));
    ops.push(...outline);
    ops.push(pen && fillColour ? fillAndStroke() : pen ? stroke() : fill());
    ops.push(popGraphicsState());
    this.page.pushOperators(...ops);
  }

  line(item) {
    this.paintOutline([moveTo(item.from.x, item.from.y), lineTo(item.to.x, item.to.y)], item.pen, null);
  }

  path(item) {
    if (!item.points.length) return;
    const outline = item.points.map((p, i) => (i ? lineTo(p.x, p.y) : moveTo(p.x, p.y)));
    if (item.closed) outline.push(closePath());
    this.paintOutline(outline, item.pen, item.closed ? item.fill : null);
  }

  rectangle(item) {
    this.paintOutline([rectangle(item.left, item.top, item.width, item.height)], item.pen, item.fill);
  }

  ellipse(item) {
    const { x, y } = item.centre;
    const rx = item.radiusX;
    const ry = item.radiusY;
    const ox = rx * kEllipseKappa;
    const oy = ry * kEllipseKappa;
    this.paintOutline([
      moveTo(x + rx, y),
      appendBezierCurve(x + rx, y + oy, x + ox, y + ry, x, y + ry),
      appendBezierCurve(x - ox, y + ry, x - rx, y + oy, x - rx, y),
      appendBezierCurve(x - rx, y - oy, x - ox, y - ry, x, y - ry),
      appendBezierCurve(x + ox, y - ry, x + rx, y - oy, x + rx, y),
      closePath(),
    ], item.pen, item.fill);
  }

  // A text at its baseline's start in its frame: the frame's origin, turned
  // counter-clockwise on the page by its degrees.
  text(item) {
    if (!item.text) return;
    const face = this.faces[item.bold ? 1 : 0];
    const { font } = face;
    if (!this.fontKeys.has(font)) this.fontKeys.set(font, this.page.node.newFontDictionary(font.name, font.ref));
    const angle = (-item.degrees * Math.PI) / 180;
    const c = Math.cos(angle);
    const s = Math.sin(angle);
    const x = item.origin.x + item.x * c - item.y * s;
    const y = item.origin.y + item.x * s + item.y * c;
    this.page.pushOperators(pushGraphicsState(), ...this.colour(item.color, false), beginText(),
      setFontAndSize(this.fontKeys.get(font), item.pixels),
      // The page's y runs down: the letters are turned upright again.
      setTextMatrix(c, s, s, -c, x, y),
      this.letters(face, item), endText(), popGraphicsState());
  }

  // The letters each at its place: every one's advance in the font, less
  // the shift to where the layout wants the next (in thousandths of the
  // size, as the PDF counts them); letters in a row that need no shift go
  // out together.
  letters(face, item) {
    const shown = PDFArray.withContext(this.document.context);
    let run = '';
    let previous = null;
    Array.from(item.text).forEach((letter, i) => {
      const { glyph, width } = face.letter(letter);
      if (previous) {
        const kept = previous.width - ((item.letters[i] - item.letters[i - 1]) * 1000) / item.pixels;
        if (Math.abs(kept) > 1e-3) {
          shown.push(PDFHexString.of(run));
          shown.push(PDFNumber.of(kept));
          run = '';
        }
      }
      run += glyph;
      previous = { width };
    });
    shown.push(PDFHexString.of(run));
    return PDFOperator.of(PDFOperatorNames.ShowTextAdjusted, [shown]);
  }
}

// {bytes} of the PDF, or {message} when the bill cannot be computed.
export async function billPdf(api, sheet) {
  const described = api.billSheets(sheet, today());
  if (described.message) return { message: described.message };
  const document = await PDFDocument.create();
  document.registerFontkit(fontkit);
  document.setTitle('Ведомость объемов земляных работ');
  document.setCreator('ЗЕМРАС');
  document.setProducer('ЗЕМРАС');
  const faces = [new Face(await document.embedFont(regularFont, { subset: false })),
    new Face(await document.embedFont(boldFont, { subset: false }))];
  const layout = described.page;
  for (const items of described.sheets) {
    const painter = new SheetPainter(document, faces, document.addPage([layout.width, layout.height]), layout);
    for (const item of items) painter[item.kind](item);
    painter.finish();
  }
  return { bytes: await document.save() };
}
