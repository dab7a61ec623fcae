// Writes the one self-contained page: the template src/index.html with the
// styles, the fonts (as data: URLs), the font's licence and the bundled
// script (the page's script and the WebAssembly module's) put inside it.
//   node build-page.mjs --module zemras_web_api.js --fonts DIR
//                       --font-licence COPYRIGHT --out zemras.html
import { readFileSync, writeFileSync, mkdirSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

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
const bundled = await build({
  entryPoints: [join(here, 'src/main.js')],
  bundle: true,
  write: false,
  format: 'iife',
  minify: true,
  target: ['chrome100', 'firefox115'],
  alias: { 'zemras-api': args.module },
  loader: { '.css': 'text' },
  logLevel: 'warning',
});
// An inline script ends at the first "</script": none may stand inside.
const script = bundled.outputFiles[0].text.replace(/<\/script/gi, '<\\/script');
const styles = readFileSync(join(here, 'src/page.css'), 'utf8');
const template = readFileSync(join(here, 'src/index.html'), 'utf8');

const parts = {
  '/*FONTS*/': fontFaces(args.fonts),
  '/*STYLES*/': styles,
  '<!--FONT-LICENCE-->': escapeHtml(fontLicence(args['font-licence'])),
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
