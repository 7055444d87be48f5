#pragma once

namespace banco {

// The measured workstation's list (77) as a figure starts from it: 1,000 article rows, one label
// each, of the articles 900000 on that the benchmark's database holds.
inline const char* const kListaDelEquipo = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  DELETE FROM ZELVAN_ETIQUETADO_DET WHERE ID_TRANSACCION = 77;
  WHILE (I < 1000) DO BEGIN
    INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID,
      NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL,
      SERIE_LOTE, CADUCIDAD, TIPO)
    VALUES (-1, 77, 900000 + :I, 1, 'B' || :I, '750' || LPAD(:I, 10, '0'),
      'Artículo de prueba ' || :I, 'PZA', '', '', CURRENT_DATE, '');
    I = I + 1;
  END
END^
SET TERM ; ^
)";

}  // namespace banco
