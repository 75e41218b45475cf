// Lint of the page scripts the shell evaluates in remote pages: ESLint's
// recommended rules, browser globals, and the scripts' shared style (const/let,
// double quotes, semicolons). Run with `npx eslint` (CTest: lint.page_scripts).

import js from "@eslint/js";
import stylistic from "@stylistic/eslint-plugin";
import globals from "globals";

export default [
  {
    files: ["native/scripts/*.js"],
    ...js.configs.recommended,
  },
  {
    files: ["native/scripts/*.js"],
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
];
