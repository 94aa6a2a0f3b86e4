/*
 * Holds the style sheet and the script that ReportPageText hashes and embeds as they stand. Both
 * depend on the classes, ids and data attributes written by ReportPage.cpp. Neither text may
 * contain its own closing tag, which would end the element early.
 */
#include "ReportPageAssets.h"

// The line break after the opening parenthesis belongs to the string and so to its hash. The last
// rule is needed because a display set by a class would otherwise win over the hidden attribute.
const char* const GReportPageStyle = R"(
body { font-family: sans-serif; margin: 1em 2em; color: #222; background: #fff; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.15em; margin: 0 0 .4em 0; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: .15em .6em .15em 0; vertical-align: top; }
td.count { text-align: right; }
.file { border-top: 1px solid #bbb; padding: .6em 0; }
.kind { font-weight: normal; color: #555; font-size: .9em; }
.reason, .note, .missing, .conflict { color: #a00; }
.installed, .incache { color: #060; }
.stock { color: #555; }
.pictures { display: flex; flex-wrap: wrap; gap: .6em; margin: .4em 0; }
figure { margin: 0; max-width: 140px; font-size: .8em; }
figure img { max-width: 128px; max-height: 128px; image-rendering: pixelated; display: block; background: #ccc; }
figure.screenshot { max-width: 260px; }
figure.screenshot img { max-width: 256px; max-height: 256px; }
#filter { margin: 1em 0; padding: .5em; background: #eee; }
[hidden] { display: none !important; }
)";

const char* const GReportPageScript = R"(
(function () {
	var box = document.getElementById('filter');
	var list = document.getElementById('files');
	if (!box || !list)
		return;
	var text = document.getElementById('filter-text');
	var kind = document.getElementById('filter-kind');
	var state = document.getElementById('filter-state');
	var order = document.getElementById('filter-order');
	var shown = document.getElementById('filter-shown');
	var files = Array.prototype.slice.call(list.querySelectorAll('section.file'));
	files.forEach(function (file) {
		file.searchText = (file.getAttribute('data-text') || '').toLowerCase();
	});
	function apply() {
		var wanted = text.value.toLowerCase();
		var count = 0;
		files.forEach(function (file) {
			var states = ' ' + file.getAttribute('data-states') + ' ';
			var visible = (!wanted || file.searchText.indexOf(wanted) >= 0) &&
				(!kind.value || file.getAttribute('data-kind') === kind.value) &&
				(!state.value || states.indexOf(' ' + state.value + ' ') >= 0);
			file.hidden = !visible;
			if (visible)
				count++;
		});
		shown.textContent = count + ' of ' + files.length + ' files shown';
	}
	function key(file) {
		var by = order.value;
		if (by === 'size')
			return -Number(file.getAttribute('data-size'));
		if (by === 'order')
			return Number(file.getAttribute('data-order'));
		return (file.getAttribute('data-' + by) || '\uffff').toLowerCase();
	}
	function sort() {
		var sorted = files.slice().sort(function (a, b) {
			var ka = key(a), kb = key(b);
			if (ka < kb) return -1;
			if (ka > kb) return 1;
			return Number(a.getAttribute('data-order')) - Number(b.getAttribute('data-order'));
		});
		sorted.forEach(function (file) { list.appendChild(file); });
	}
	text.addEventListener('input', apply);
	kind.addEventListener('change', apply);
	state.addEventListener('change', apply);
	order.addEventListener('change', sort);
	box.hidden = false;
	apply();
})();
)";
