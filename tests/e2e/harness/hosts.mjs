// Host names of the deployments, as configured in the build (the CMake cache
// settings of the same names); the defaults are the shipped ones.
export const PRODUCT_DOMAIN = process.env.ORVANE_PRODUCT_DOMAIN || 'orvane.com';
export const QA_HOST = process.env.ORVANE_QA_HOST || 'qa.orvane.tech';
export const DEV_HOST = process.env.ORVANE_DEV_HOST || 'dev.orvane.tech';
export const PRODUCT_HOST = 'www.' + PRODUCT_DOMAIN;
export const PRODUCT_ORIGIN = 'https://' + PRODUCT_HOST;
