// Lint of the scripts the shell evaluates in pages: the three page scripts
// and the shell's own page-side scripts (bridge, channel, link handler,
// opener, the GTK backend's helpers). ESLint's recommended rules, browser
// globals, and the scripts' shared style (const/let, double quotes,
// semicolons). Run with `npx eslint` (CTest: page_scripts.lint).

const PAGE_SIDE_SCRIPTS = ["native/scripts/*.js", "shellkit/core/js/*.js", "shellkit/gtk/js/*.js"];

import js from "@eslint/js";
import stylistic from "@stylistic/eslint-plugin";
import globals from "globals";

export default [
  {
    files: PAGE_SIDE_SCRIPTS,
    ...js.configs.recommended,
  },
  {
    files: PAGE_SIDE_SCRIPTS,
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: { ...globals.browser },
    },
    plugins: { "@stylistic": stylistic },
    rules: {
      "no-unused-vars": ["error", { args: "none" }],
      "no-var": "error",
      "prefer-const": "error",
      "@stylistic/quotes": ["error", "double", { avoidEscape: true }],
      "@stylistic/semi": ["error", "always"],
    },
  },
  {
    // Function expressions that the shell embeds in a call of its own
    // ("(" + text + "\n)(...)"): a semicolon after them would end that call.
    files: ["shellkit/core/js/channel.js", "shellkit/gtk/js/webkit-post.js"],
    rules: { "@stylistic/semi": "off" },
  },
];
