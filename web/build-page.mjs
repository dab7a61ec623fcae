// Writes the one self-contained page: the template src/index.html with the
// styles, the fonts (as data: URLs), the font's licence and the bundled
// script (the page's script and the WebAssembly module's, with the bill's
// XLSX and PDF writers packed inside it) put inside it.
//   node build-page.mjs --module zemras_web_api.js --fonts DIR
//                       --font-licence COPYRIGHT --out zemras.html
import { readFileSync, readdirSync, writeFileSync, mkdirSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));

function options(argv) {
  const named = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`usage: ${argv[i]}`);
    named[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['module', 'fonts', 'font-licence', 'out'])
    if (!named[name]) throw new Error(`--${name} is missing`);
  return named;
}

// The licence of the font as the Debian copyright file holds it: the
// first paragraph's copyright lines and its licence text, unwrapped.
function fontLicence(copyrightFile) {
  const paragraph = readFileSync(copyrightFile, 'utf8').split(/\n\s*\n/).find((p) => p.startsWith('Files: *'));
  const lines = paragraph.split('\n');
  const text = [];
  for (const line of lines) {
    if (/^(Files|License|Copyright):/.test(line)) {
      const value = line.replace(/^[A-Za-z-]+:\s*/, '');
      if (!line.startsWith('Files:') && value) text.push(value);
    } else if (line === ' .') {
      text.push('');
    } else {
      text.push(line.replace(/^ /, ''));
    }
  }
  return text.join('\n').replace(/\n{3,}/g, '\n\n').trim();
}

// The licences of the libraries the bill's writers bundle: each package's
// name, version and licence, with its licence file where it ships one.
function libraryLicences(packages) {
  return packages.map((name) => {
    const folder = join(here, 'node_modules', name);
    const about = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
    const file = readdirSync(folder).find((f) => /^licen[cs]e/i.test(f));
    const text = file ? `\n\n${readFileSync(join(folder, file), 'utf8').trim()}` : '';
    return `${about.name} ${about.version}: ${about.license}${text}`;
  }).join('\n\n\n');
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function fontFaces(fontDir) {
  return [['Regular', 'normal'], ['Bold', 'bold']]
    .map(([face, weight]) => {
      const data = readFileSync(join(fontDir, `LiberationSans-${face}.woff`)).toString('base64');
      return `@font-face{font-family:"Liberation Sans Page";font-weight:${weight};font-style:normal;` +
        `src:url(data:font/woff;base64,${data}) format("woff")}`;
    })
    .join('\n');
}

const args = options(process.argv.slice(2));
const common = { bundle: true, write: false, format: 'iife', minify: true, target: ['chrome100', 'firefox115'],
  logLevel: 'warning' };
// The bill's writers, bundled on their own with the PDF's fonts (TrueType
// bytes inside the script) and gzipped: the page unpacks them when a bill
// is first exported.
const writers = await build({
  ...common,
  entryPoints: [join(here, 'src/bill-writers.js')],
  globalName: 'zemrasBillWriters',
  alias: {
    'zemras-pdf-font-regular': join(args.fonts, 'LiberationSans-Regular.ttf'),
    'zemras-pdf-font-bold': join(args.fonts, 'LiberationSans-Bold.ttf'),
  },
  loader: { '.ttf': 'binary' },
});
const packedWriters = gzipSync(writers.outputFiles[0].contents, { level: 9 }).toString('base64');
const bundled = await build({
  ...common,
  entryPoints: [join(here, 'src/main.js')],
  alias: { 'zemras-api': args.module },
  define: { ZEMRAS_BILL_WRITERS: JSON.stringify(packedWriters) },
  loader: { '.css': 'text' },
});
// An inline script ends at the first "</script": none may stand inside.
const script = bundled.outputFiles[0].text.replace(/<\/script/gi, '<\\/script');
const styles = readFileSync(join(here, 'src/page.css'), 'utf8');
const template = readFileSync(join(here, 'src/index.html'), 'utf8');

const parts = {
  '/*FONTS*/': fontFaces(args.fonts),
  '/*STYLES*/': styles,
  '<!--FONT-LICENCE-->': escapeHtml(fontLicence(args['font-licence'])),
  '<!--LIBRARY-LICENCES-->': escapeHtml(libraryLicences(['exceljs', 'pdf-lib', '@pdf-lib/fontkit'])),
  '/*SCRIPT*/': script,
};
let page = template;
for (const [mark, text] of Object.entries(parts)) {
  if (!page.includes(mark)) throw new Error(`the template has no ${mark}`);
  page = page.replace(mark, () => text);
}

// Written whole or not at all.
mkdirSync(dirname(args.out), { recursive: true });
writeFileSync(`${args.out}.part`, page);
renameSync(`${args.out}.part`, args.out);
