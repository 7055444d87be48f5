/*
  Route salesmen for tests, run after erp_vendedores_conf.sql and
  erp_company_datos.sql: Juan Pérez (61) and María López (62) have routes,
  Pedro Gómez (63) has none.
*/

SET SQL DIALECT 3;

INSERT INTO ZELVAN_VENDEDORES_CONF (ZELVAN_VENDEDOR_ID) VALUES (61);
INSERT INTO ZELVAN_VENDEDORES_CONF (ZELVAN_VENDEDOR_ID) VALUES (62);
