/* Every workstation's list shares one table: each statement on it goes by
   workstation (and article, for the duplicate checks) or by row identifier.
   Indexes, not keys: identifiers may repeat or be null (rows listed before
   version 7, rows an outside program wrote). */
CREATE INDEX IDX_ZELVAN_ETIQ_DET_EQUIPO ON ZELVAN_ETIQUETADO_DET (ID_TRANSACCION, ARTICULO_ID);
CREATE INDEX IDX_ZELVAN_ETIQ_DET_ID ON ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID);
