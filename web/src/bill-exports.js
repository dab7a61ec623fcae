// The bill's XLSX and PDF writers (bill-writers.js, with ExcelJS, pdf-lib
// and the PDF's fonts) are kept in the page gzipped and unpacked the first
// time a bill is exported: the page stays small and opens without them.
// build-page.mjs puts the packed bundle in ZEMRAS_BILL_WRITERS.
/* global ZEMRAS_BILL_WRITERS */

let writers = null;

async function unpack() {
  const packed = Uint8Array.from(atob(ZEMRAS_BILL_WRITERS), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  const code = await new Response(stream).text();
  // The bundle is a script that leaves its exports in one variable.
  return new Function(`${code};return zemrasBillWriters;`)();
}

function loaded() {
  writers ??= unpack();
  return writers;
}

// {bytes} of the bill's workbook, or {message} saying why there is none.
export async function billXlsx(api, sheet) {
  return (await loaded()).billXlsx(api, sheet);
}

// {bytes} of the bill's PDF, or {message} saying why there is none.
export async function billPdf(api, sheet) {
  return (await loaded()).billPdf(api, sheet);
}
