// The page's script draws and binds; every figure, list and message comes
// from the core through its exported API (web/api).
import createZemras from 'zemras-api';
import { bindRoute } from './route.js';

const byId = (id) => document.getElementById(id);

// The rows of work done, in red as on the desktop; the volumes after them.
const kWorkRows = 4;

function fillLists(api) {
  const presets = byId('slope-presets');
  for (const text of api.slopePresets()) {
    const item = document.createElement('option');
    item.value = text;
    presets.append(item);
  }
  const body = byId('results').tBodies[0];
  api.volumeCaptions().forEach((caption, i) => {
    const row = body.insertRow();
    row.className = i < kWorkRows ? 'work' : 'volume';
    const head = document.createElement('th');
    head.scope = 'row';
    head.id = `volume-${i}-caption`;
    head.textContent = `- ${caption}`;
    const cell = row.insertCell();
    const value = document.createElement('output');
    value.id = `volume-${i}`;
    value.setAttribute('aria-labelledby', head.id);
    value.textContent = '0';
    cell.append(value);
    row.prepend(head);
  });
  byId('version').textContent = `Версия ${api.version()}.`;
}

// A form's number fields and its message: the bad one marked and told.
class FieldSet {
  constructor(fields, message) {
    this.fields = fields;
    this.message = message;
    for (const field of fields) {
      field.value = '0';
      field.autocomplete = 'off';
      field.spellcheck = false;
      field.inputMode = 'decimal';
      field.setAttribute('aria-describedby', message.id);
      field.addEventListener('input', () => this.clearMark(field));
    }
  }

  texts() {
    return this.fields.map((field) => field.value);
  }

  clearMark(field) {
    if (field.getAttribute('aria-invalid') !== 'true') return;
    field.removeAttribute('aria-invalid');
    this.message.textContent = '';
  }

  // The outcome of one calculation: its message shown, the bad field, if
  // any, marked and focused.
  show(outcome) {
    for (const field of this.fields) field.removeAttribute('aria-invalid');
    this.message.textContent = outcome.message;
    const bad = this.fields[outcome.badField];
    if (!bad) return;
    bad.setAttribute('aria-invalid', 'true');
    bad.focus();
    bad.select();
  }
}

function bindCalculator(api) {
  const form = byId('trench');
  const inputs = new FieldSet(
    ['depth', 'bottom-width', 'slope', 'length', 'diameter', 'sand'].map(byId),
    byId('trench-message'),
  );
  const volumes = api.volumeCaptions().map((_, i) => byId(`volume-${i}`));
  const pipe = () => form.elements.pipe.value;
  let calculated = false;

  const calculate = () => {
    const outcome = api.calculateTrench(pipe(), inputs.texts(), byId('wells').checked);
    inputs.show(outcome);
    if (outcome.message) return;
    outcome.volumes.forEach((text, i) => { volumes[i].textContent = text; });
    calculated = true;
  };
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    calculate();
  });
  for (const radio of form.elements.pipe) radio.addEventListener('change', () => { if (calculated) calculate(); });

  const clear = () => {
    for (const field of inputs.fields) field.value = '0';
    inputs.show({ message: '', badField: -1 });
    for (const volume of volumes) volume.textContent = '0';
    form.elements.pipe[0].checked = true;
    byId('wells').checked = false;
    setAverageOpen(false);
    calculated = false;
    inputs.fields[0].focus();
  };
  byId('clear').addEventListener('click', clear);
  document.addEventListener('keydown', (event) => {
    if (event.altKey && event.shiftKey && event.code === 'KeyC') {
      event.preventDefault();
      clear();
    }
  });

  // The average-depth helper: its own two depths, its result entered into
  // the depth field by Ввод.
  const panel = byId('average');
  const opener = byId('average-open');
  const depths = new FieldSet([byId('start-depth'), byId('end-depth')], byId('average-message'));
  const average = byId('average-depth');
  const resetAverage = () => {
    for (const field of depths.fields) field.value = '0';
    depths.show({ message: '', badField: -1 });
    average.textContent = '0';
  };
  function setAverageOpen(open) {
    opener.checked = open;
    opener.setAttribute('aria-expanded', String(open));
    panel.hidden = !open;
    if (open) depths.fields[0].focus();
    else resetAverage();
  }
  opener.addEventListener('change', () => {
    setAverageOpen(opener.checked);
    if (!opener.checked) inputs.fields[1].focus();
  });
  opener.setAttribute('aria-expanded', 'false');
  const calculateAverage = () => {
    const outcome = api.averageDepth(...depths.texts());
    depths.show(outcome);
    if (!outcome.message) average.textContent = outcome.depth;
  };
  byId('average-calculate').addEventListener('click', calculateAverage);
  for (const field of depths.fields) {
    field.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      calculateAverage();
    });
  }
  byId('average-enter').addEventListener('click', () => {
    inputs.fields[0].value = average.textContent;
    inputs.clearMark(inputs.fields[0]);
  });
  byId('average-clear').addEventListener('click', () => {
    resetAverage();
    depths.fields[0].focus();
  });
}

createZemras().then((api) => {
  fillLists(api);
  bindCalculator(api);
  bindRoute(api);
  byId('calculate').disabled = false;
  byId('loading').hidden = true;
  document.body.dataset.ready = 'true';
  // The moment the calculator is usable, for the page's benchmark.
  performance.mark('zemras-ready');
}, (error) => {
  byId('loading').textContent = `Расчетное ядро не загрузилось: ${error}`;
});
