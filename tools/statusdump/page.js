// statusdump explain --html: links each reply's bytes and record fields both
// ways. Selecting a byte (pointer, or arrow keys in the grid) shows its run,
// the fields it lands in and what else it affects; selecting a field lights
// its bytes. The address keeps the selection: #reply=N&byte=OFFSET or
// #reply=N&field=NAME. Text from the page is only ever set as text.
"use strict";
(function () {
  const kRowBytes = 16;

  function setUp(section, number) {
    const grid = section.querySelector(".grid");
    const cells = Array.from(grid.querySelectorAll("[data-offset]"));
    const chars = Array.from(grid.querySelectorAll("[data-char]"));
    const fields = Array.from(section.querySelectorAll(".record [data-field]"));
    const runRows = new Map();
    section.querySelectorAll(".runs tr[data-run]").forEach((row) => runRows.set(row.dataset.run, row));
    const runHeads = Array.from(section.querySelectorAll(".runs thead th"), (th) => th.textContent);
    const details = section.querySelector(".inspector dl");
    let marked = [];
    let keeping = 0;
    let current = cells.find((cell) => cell.tabIndex === 0) || cells[0];

    function mark(element, name) {
      element.classList.add(name);
      marked.push([element, name]);
    }
    function clear() {
      marked.forEach(([element, name]) => element.classList.remove(name));
      marked = [];
      details.textContent = "";
    }
    function entry(term, text) {
      const dt = document.createElement("dt");
      const dd = document.createElement("dd");
      dt.textContent = term;
      dd.textContent = text;
      details.append(dt, dd);
    }
    function names(text) {
      return (text || "").split(" ").filter(Boolean);
    }
    function fieldsOf(cell) {
      return names(cell.dataset.fields);
    }
    function alsoOf(cell) {
      const row = runRows.get(cell.dataset.run);
      return row ? names(row.dataset.also) : [];
    }
    function fieldElements(name) {
      return fields.filter((field) => field.dataset.field === name);
    }
    // "21-24, 161-162" for the offsets of `list` (in order).
    function ranges(list) {
      const out = [];
      list.map((cell) => Number(cell.dataset.offset)).forEach((offset) => {
        const last = out[out.length - 1];
        if (last && last[1] === offset - 1) last[1] = offset;
        else out.push([offset, offset]);
      });
      return out.map(([a, b]) => (a === b ? String(a) : a + "-" + b)).join(", ");
    }
    // The address follows the selection once it rests (browsers limit how
    // often a page may change its address).
    function keep(what) {
      clearTimeout(keeping);
      keeping = setTimeout(() => {
        try {
          history.replaceState(null, "", "#reply=" + number + "&" + what);
        } catch (e) {
          // an address that cannot change keeps no selection
        }
      }, 150);
    }
    function moveFocus(cell, focus) {
      current.tabIndex = -1;
      current.removeAttribute("aria-selected");
      current = cell;
      cell.tabIndex = 0;
      cell.setAttribute("aria-selected", "true");
      if (focus) cell.focus();
    }

    function selectByte(offset, focus) {
      const cell = cells[offset];
      if (!cell) return;
      clear();
      moveFocus(cell, focus);
      mark(cell, "sel");
      mark(chars[offset], "sel");
      const shown = chars[offset].textContent;
      entry("byte", offset + ": 0x" + cell.textContent + (shown === "\u00b7" ? "" : " \u201c" + shown + "\u201d"));
      if (cell.dataset.failing) entry("fails the check", cell.dataset.failing);
      const row = runRows.get(cell.dataset.run);
      if (row) {
        cells.forEach((other, i) => {
          if (other.dataset.run === cell.dataset.run && other !== cell) {
            mark(other, "inrun");
            mark(chars[i], "inrun");
          }
        });
        Array.from(row.cells).forEach((td, i) => {
          if (td.textContent) entry(runHeads[i], td.textContent);
        });
        mark(row, "sel");
      }
      fieldsOf(cell).forEach((name) => fieldElements(name).forEach((field) => mark(field, "lit")));
      alsoOf(cell).forEach((name) => fieldElements(name).forEach((field) => mark(field, "also")));
      keep("byte=" + offset);
    }

    function selectField(name) {
      const field = fieldElements(name)[0];
      if (!field) return;
      clear();
      mark(field, "lit");
      const lit = cells.filter((cell) => fieldsOf(cell).includes(name));
      const also = cells.filter((cell) => alsoOf(cell).includes(name));
      lit.forEach((cell) => {
        mark(cell, "lit");
        mark(chars[Number(cell.dataset.offset)], "lit");
      });
      also.forEach((cell) => mark(cell, "also"));
      entry("field", name);
      entry("value", field.textContent);
      entry("from bytes", lit.length ? ranges(lit) : "none: no reply byte lands here");
      if (also.length) entry("also changed by bytes", ranges(also));
      if (lit.length) moveFocus(lit[0], false);
      keep("field=" + encodeURIComponent(name));
    }

    grid.addEventListener("click", (event) => {
      const target = event.target.closest("[data-offset], [data-char]");
      if (target) selectByte(Number(target.dataset.offset ?? target.dataset.char), true);
    });
    grid.addEventListener("keydown", (event) => {
      const at = Number(current.dataset.offset);
      const moves = {
        ArrowLeft: at - 1,
        ArrowRight: at + 1,
        ArrowUp: at - kRowBytes,
        ArrowDown: at + kRowBytes,
        Home: at - (at % kRowBytes),
        End: Math.min(cells.length - 1, at - (at % kRowBytes) + kRowBytes - 1),
      };
      if (!(event.key in moves)) return;
      event.preventDefault();
      const to = moves[event.key];
      if (to >= 0 && to < cells.length) selectByte(to, true);
    });
    fields.forEach((field) => {
      field.addEventListener("click", () => selectField(field.dataset.field));
      field.addEventListener("keydown", (event) => {
        if (event.key !== "Enter" && event.key !== " ") return;
        event.preventDefault();
        selectField(field.dataset.field);
      });
    });
    runRows.forEach((row) => {
      row.addEventListener("click", () => {
        const first = cells.find((cell) => cell.dataset.run === row.dataset.run);
        if (first) selectByte(Number(first.dataset.offset), true);
      });
    });

    return { selectByte, selectField };
  }

  const replies = Array.from(document.querySelectorAll("section.reply"), (section, i) => setUp(section, i + 1));
  const asked = new URLSearchParams(location.hash.slice(1));
  const reply = replies[Number(asked.get("reply") || 1) - 1];
  replies.forEach((each, i) => {
    const failing = document.querySelectorAll("section.reply")[i].querySelector("[data-failing]");
    if (failing) each.selectByte(Number(failing.dataset.offset), false);
  });
  if (reply && asked.has("byte")) reply.selectByte(Number(asked.get("byte")), true);
  if (reply && asked.has("field")) reply.selectField(asked.get("field"));
})();
