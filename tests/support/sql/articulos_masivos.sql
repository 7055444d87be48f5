/*
  Ten thousand more articles for benchmarks, run after the list's own tables
  (propio_lista.sql): ids 900000-909999, all of the line 305 "Surtido masivo",
  each with a key in role 17 and a bar code in role 18, which the list prints as
  its bar-code key.
*/

INSERT INTO LINEAS_ARTICULOS (LINEA_ARTICULO_ID, NOMBRE, GRUPO_LINEA_ID) VALUES (305, 'Surtido masivo', 202);

UPDATE ZELVAN_ETIQUETADO_CONF SET VALOR_INT = 18 WHERE CONFIGURACION = 'CLAVE_BARRAS';

SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 10000) DO BEGIN
    INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, LINEA_ARTICULO_ID, UNIDAD_VENTA, ESTATUS)
      VALUES (900000 + :I, 'Artículo de prueba ' || :I, 305, 'PZA', 'A');
    INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID)
      VALUES (800000 + 2 * :I, 'B' || :I, 900000 + :I, 17);
    INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID)
      VALUES (800001 + 2 * :I, '750' || LPAD(:I, 10, '0'), 900000 + :I, 18);
    I = I + 1;
  END
END^

/* Index statistics as a working database has them (a restore refreshes them); without them
   the optimizer's plans are not the ones a shop would see. */
EXECUTE BLOCK AS
DECLARE INDICE VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 INTO :INDICE DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || INDICE || '"';
END^
SET TERM ; ^
